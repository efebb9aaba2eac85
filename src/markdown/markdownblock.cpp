/*
 * Builds each kind of block through one helper that sets the kind, number and text; code and table
 * then add their own fields. Equality compares every field, so a factory must leave the fields its
 * kind does not use at their defaults.
 */
#include "markdownblock.h"

namespace {
MarkdownBlock make(MarkdownBlock::Kind kind, qint64 number, const QString &text)
{
    MarkdownBlock block;
    block.kind = kind;
    block.number = number;
    block.text = text;
    return block;
}
} // namespace

MarkdownBlock MarkdownBlock::heading(qint64 level, const QString &text)
{
    return make(Kind::heading, level, text);
}

MarkdownBlock MarkdownBlock::paragraph(const QString &text)
{
    // The 0 equals the field's default, so this block compares equal to one put together by hand
    // without a number.
    return make(Kind::paragraph, 0, text);
}

MarkdownBlock MarkdownBlock::bullet(const QString &text)
{
    return make(Kind::bullet, 0, text);
}

MarkdownBlock MarkdownBlock::ordered(qint64 number, const QString &text)
{
    return make(Kind::ordered, number, text);
}

MarkdownBlock MarkdownBlock::quote(const QString &text)
{
    return make(Kind::quote, 0, text);
}

MarkdownBlock MarkdownBlock::code(const QString &code, const std::optional<QString> &language)
{
    MarkdownBlock block = make(Kind::code, 0, code);
    block.language = language;
    return block;
}

MarkdownBlock MarkdownBlock::table(const QStringList &headers, const QList<QStringList> &rows)
{
    MarkdownBlock block = make(Kind::table, 0, QString());
    block.headers = headers;
    block.rows = rows;
    return block;
}

QString MarkdownBlock::kindName(Kind kind)
{
    // There is no default label, so a compiler can warn when a new kind is added without a name
    // here.
    switch (kind) {
    case Kind::heading:
        return QStringLiteral("heading");
    case Kind::paragraph:
        return QStringLiteral("paragraph");
    case Kind::bullet:
        return QStringLiteral("bullet");
    case Kind::ordered:
        return QStringLiteral("ordered");
    case Kind::quote:
        return QStringLiteral("quote");
    case Kind::code:
        return QStringLiteral("code");
    case Kind::table:
        return QStringLiteral("table");
    }
    // Reached only by a value outside the enumerators.
    return {};
}
