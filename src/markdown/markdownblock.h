#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One block of a Markdown text as the block parser produces it: a tagged union of seven kinds.
// Payload fields a kind does not use keep their defaults, so the defaulted equality compares
// exactly the kind and its own payload (an absent language equals only an absent language).
struct MarkdownBlock
{
    enum class Kind { heading, paragraph, bullet, ordered, quote, code, table };

    Kind kind = Kind::paragraph;
    qint64 number = 0; // heading level, or the ordered item's number
    QString text; // heading/paragraph/bullet/ordered/quote text, or the code
    std::optional<QString> language; // code only
    QStringList headers; // table only
    QList<QStringList> rows; // table only

    static MarkdownBlock heading(qint64 level, const QString &text);
    static MarkdownBlock paragraph(const QString &text);
    static MarkdownBlock bullet(const QString &text);
    static MarkdownBlock ordered(qint64 number, const QString &text);
    static MarkdownBlock quote(const QString &text);
    static MarkdownBlock code(const QString &code, const std::optional<QString> &language);
    static MarkdownBlock table(const QStringList &headers, const QList<QStringList> &rows);

    // "heading", "paragraph", ...: the kind's name, as the views key their delegates on it.
    static QString kindName(Kind kind);

    bool operator==(const MarkdownBlock &other) const = default;
};
