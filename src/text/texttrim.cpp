/*
 * Trims either all white space or only the horizontal kind, returning a new string.
 */
#include "texttrim.h"

namespace TextTrim {

QString whitespaceAndNewlines(const QString &text)
{
    return text.trimmed();
}

bool isHorizontalSpace(QChar c)
{
    // The no-break space U+00A0 is in this category, while the line separator U+2028 is not.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString horizontal(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isHorizontalSpace(text.at(begin)))
        ++begin;
    // Stopping at begin keeps the length at zero for text that is all blanks.
    while (end > begin && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace TextTrim
