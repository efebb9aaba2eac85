/*
 * Copies text in runs: unchanged stretches are appended whole, and only the five markup characters
 * are swapped for references.
 */
#include "richtextescape.h"

namespace RichTextEscape {

void append(QString &out, QStringView text)
{
    // Start of the run not yet copied. For "a<b", i = 1 appends "a" and "&lt;" and sets this to 2;
    // the final append adds "b".
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char *reference = nullptr;
        switch (c) {
        case u'<':
            reference = "&lt;";
            break;
        case u'>':
            reference = "&gt;";
            break;
        case u'&':
            reference = "&amp;";
            break;
        case u'"':
            reference = "&quot;";
            break;
        case u'\'':
            reference = "&#39;";
            break;
        default:
            // Continues the for loop, not the switch, so ordinary characters skip the appends
            // below.
            continue;
        }
        out.append(text.sliced(plain, i - plain));
        out.append(QLatin1StringView(reference));
        plain = i + 1;
    }
    out.append(text.sliced(plain));
}

QString escaped(QStringView text)
{
    QString out;
    // A lower estimate: each reference is longer than its character, so the string may still grow.
    out.reserve(text.size());
    append(out, text);
    return out;
}

} // namespace RichTextEscape
