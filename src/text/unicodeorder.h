#pragma once

#include <QString>
#include <QStringList>

// The standard string order of model identifiers: lexicographic by Unicode scalar values after
// canonical composition (NFC), case-sensitive. Unlike QString's own comparison it puts
// characters beyond U+FFFF after U+E000..U+FFFF, and composed and decomposed forms together.
class UnicodeOrder
{
public:
    static bool less(const QString &a, const QString &b);
    // Stable: strings that compare equal keep their order. The strings themselves are unchanged.
    static void sort(QStringList &strings);
};
