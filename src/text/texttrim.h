#pragma once

#include <QString>

// Trimming helpers shared by the records, the stream parser and the Markdown parser.
namespace TextTrim {

// Unicode White_Space (spaces, tabs and every line break) from both ends.
// QChar::isSpace matches the White_Space property exactly, so this is QString::trimmed.
QString whitespaceAndNewlines(const QString &text);

// Tab and the space separators (Zs) only; line breaks stay.
QString horizontal(const QString &text);
bool isHorizontalSpace(QChar c);

} // namespace TextTrim
