/*
 * Colours code in layers: a base span covers the whole text, then each pass for the language
 * searches all of it and appends its own spans. Passes do not see each other's matches, so spans
 * can overlap and their order in the list is the pass order. highlighted memoises the result,
 * while highlightedUncached builds it anew.
 */
#include "syntaxhighlighter.h"

#include "languageprofile.h"
#include "text/icuregex.h"

#include <QHash>

namespace {

QHash<QString, HighlightedCode> &cache()
{
    static QHash<QString, HighlightedCode> entries;
    return entries;
}

std::optional<QString> lowered(const std::optional<QString> &language)
{
    return language ? std::optional<QString>(language->toLower()) : std::nullopt;
}

QString wordPattern(const QStringList &words)
{
    // The words are joined unescaped, so they must hold no regex metacharacters.
    return QStringLiteral("\\b(") + words.join(u'|') + QStringLiteral(")\\b");
}

} // namespace

HighlightedCode SyntaxHighlighter::highlighted(const QString &code, const std::optional<QString> &language)
{
    // The separator keeps language "py" with code "x" apart from "p" with "yx". An absent and an
    // empty language share a key, which is sound as both get the generic profile.
    const QString key = language.value_or(QString()) + QChar(0x0001) + code;
    auto &entries = cache();
    const auto found = entries.constFind(key);
    if (found != entries.constEnd())
        return *found;
    HighlightedCode result = build(code, lowered(language));
    if (entries.size() >= cacheLimit)
        entries.clear();
    entries.insert(key, result);
    return result;
}

HighlightedCode SyntaxHighlighter::highlightedUncached(const QString &code, const std::optional<QString> &language)
{
    return build(code, lowered(language));
}

qsizetype SyntaxHighlighter::cacheSize()
{
    return cache().size();
}

QList<HighlightPass> SyntaxHighlighter::passes(const std::optional<QString> &language)
{
    using Reach = HighlightPass::Reach;
    const LanguageProfile profile = LanguageProfile::profile(language);
    QList<HighlightPass> list;
    // An empty list must be skipped: its pattern would be an empty group that matches at every
    // word boundary.
    if (!profile.keywords.isEmpty())
        list.append({wordPattern(profile.keywords), CodeColor::keyword, Reach::word});
    if (!profile.types.isEmpty())
        list.append({wordPattern(profile.types), CodeColor::type, Reach::word});
    // Takes 1_000.5 as one number; the leading boundary leaves the digit in "x1" alone.
    list.append({QStringLiteral("\\b\\d[\\d_]*(?:\\.\\d+)?\\b"), CodeColor::number, Reach::word});
    // A backslash consumes the character after it, so an escaped quote does not end the string.
    // Line feeds are allowed inside, and an unclosed quote matches nothing.
    list.append({QStringLiteral("\"(?:\\\\.|[^\"\\\\])*\""), CodeColor::string, Reach::delimited, u'"'});
    list.append({QStringLiteral("'(?:\\\\.|[^'\\\\])*'"), CodeColor::string, Reach::delimited, u'\''});
    if (profile.backtickStrings)
        list.append({QStringLiteral("`(?:\\\\.|[^`\\\\])*`"), CodeColor::string, Reach::delimited, u'`'});
    if (profile.hashComments)
        list.append({QStringLiteral("#.*"), CodeColor::comment, Reach::line});
    if (profile.slashComments) {
        list.append({QStringLiteral("//.*"), CodeColor::comment, Reach::line});
        list.append({QStringLiteral("/\\*[\\s\\S]*?\\*/"), CodeColor::comment, Reach::delimited, u'/'});
    }
    return list;
}

HighlightedCode SyntaxHighlighter::build(const QString &code, const std::optional<QString> &language)
{
    HighlightedCode text {code, {{0, code.size(), CodeColor::base}}};
    for (const HighlightPass &pass : passes(language))
        apply(pass.pattern, pass.color, text);
    return text;
}

void SyntaxHighlighter::apply(const QString &pattern, CodeColor color, HighlightedCode &text)
{
    for (const IcuRegex::Match &match : IcuRegex::cached(pattern).matches(text.code))
        text.spans.append({match.start, match.length, color});
}
