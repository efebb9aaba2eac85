#pragma once

#include <QList>
#include <QString>

// The form text is compared in when searching: compatibility decomposition, combining marks
// dropped, case folded. "Café", "CAFE" and "ｃａｆｅ" all read "cafe". The index stores this
// form, queries are folded the same way, and highlights map it back onto the shown text.
namespace SearchFolding {

QString folded(const QString &text);

// The folded text with, for each of its UTF-16 units, the offset in the original it came from
// (one past the end maps to the original's length), so a match found in folded text is shown
// on the original.
struct Mapped
{
    QString text;
    QList<qsizetype> origin;

    // The original range [start, end) a folded range [foldedStart, foldedEnd) came from.
    std::pair<qsizetype, qsizetype> originalRange(qsizetype foldedStart, qsizetype foldedEnd) const;
};
Mapped mapped(const QString &text);

// Where each of the folded needles occurs in the original text, as original ranges in order,
// overlaps merged. Blank needles are ignored. atWordStart keeps only those that begin a word, as
// the index matches words and the beginnings of words.
QList<std::pair<qsizetype, qsizetype>> occurrences(const QString &original, const QStringList &foldedNeedles,
                                                   bool atWordStart = false);

} // namespace SearchFolding
