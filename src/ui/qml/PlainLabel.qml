import QtQuick
import QtQuick.Controls

// A label for text that comes from outside (titles, provider and model names, errors, notes):
// with the automatic format, text that looks like markup would be drawn as markup and the
// resources it names loaded. This one always shows its text as it is.
Label {
    textFormat: Text.PlainText
}
