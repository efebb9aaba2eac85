/*
 * Replaces unwanted characters one for one in a copy, so the result has as many UTF-16 units as
 * the input.
 */
#include "displaytext.h"

namespace DisplayText {

namespace {

    // These are format characters (Cf), which the Other_Control test in printable() does not
    // catch.
    bool isBidiControl(char16_t c)
    {
        return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F
            || c == 0x061C;
    }

} // namespace

QString printable(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        const char16_t u = c.unicode();
        // Tested first because tab, LF and CR are themselves control characters and would become
        // U+FFFD below. A CR LF pair gives two spaces.
        if (u == u'\t' || u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)
            c = u' ';
        else if (c.category() == QChar::Other_Control || isBidiControl(u))
            c = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

QString withoutControls(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t u = result.at(i).unicode();
        // In "a\r\nb" both units stay. A CR at the end or before anything but LF is replaced,
        // since it would send the cursor back over the line.
        if (u == u'\n' || u == u'\t' || (u == u'\r' && i + 1 < result.size() && result.at(i + 1) == u'\n'))
            continue;
        if (result.at(i).category() == QChar::Other_Control)
            result[i] = QChar(QChar::ReplacementCharacter);
    }
    return result;
}

} // namespace DisplayText
