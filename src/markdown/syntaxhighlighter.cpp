#include "syntaxhighlighter.h"

#include "icuregex.h"
#include "languageprofile.h"

#include <QHash>
#include <memory>

namespace {

QHash<QString, HighlightedCode>& cache()
{
    static QHash<QString, HighlightedCode> entries;
    return entries;
}

// Patterns are few and fixed (one per pass and word list); compile each once.
const IcuRegex& compiled(const QString& pattern)
{
    static QHash<QString, std::shared_ptr<IcuRegex>> patterns;
    auto found = patterns.find(pattern);
    if (found == patterns.end())
        found = patterns.insert(pattern, std::make_shared<IcuRegex>(pattern));
    return **found;
}

std::optional<QString> lowered(const std::optional<QString>& language)
{
    return language ? std::optional<QString>(language->toLower()) : std::nullopt;
}

QString wordPattern(const QStringList& words)
{
    return QStringLiteral("\\b(") + words.join(u'|') + QStringLiteral(")\\b");
}

} // namespace

HighlightedCode SyntaxHighlighter::highlighted(const QString& code, const std::optional<QString>& language)
{
    const QString key = language.value_or(QString()) + QChar(0x0001) + code;
    auto& entries = cache();
    const auto found = entries.constFind(key);
    if (found != entries.constEnd())
        return *found;
    HighlightedCode result = build(code, lowered(language));
    if (entries.size() >= cacheLimit)
        entries.clear();
    entries.insert(key, result);
    return result;
}

HighlightedCode SyntaxHighlighter::highlightedUncached(const QString& code, const std::optional<QString>& language)
{
    return build(code, lowered(language));
}

qsizetype SyntaxHighlighter::cacheSize()
{
    return cache().size();
}

HighlightedCode SyntaxHighlighter::build(const QString& code, const std::optional<QString>& language)
{
    HighlightedCode text { code, { { 0, code.size(), CodeColor::base } } };
    const LanguageProfile profile = LanguageProfile::profile(language);
    if (!profile.keywords.isEmpty())
        apply(wordPattern(profile.keywords), CodeColor::keyword, text);
    if (!profile.types.isEmpty())
        apply(wordPattern(profile.types), CodeColor::type, text);
    apply(QStringLiteral("\\b\\d[\\d_]*(?:\\.\\d+)?\\b"), CodeColor::number, text);
    apply(QStringLiteral("\"(?:\\\\.|[^\"\\\\])*\""), CodeColor::string, text);
    apply(QStringLiteral("'(?:\\\\.|[^'\\\\])*'"), CodeColor::string, text);
    if (profile.backtickStrings)
        apply(QStringLiteral("`(?:\\\\.|[^`\\\\])*`"), CodeColor::string, text);
    if (profile.hashComments)
        apply(QStringLiteral("#.*"), CodeColor::comment, text);
    if (profile.slashComments) {
        apply(QStringLiteral("//.*"), CodeColor::comment, text);
        apply(QStringLiteral("/\\*[\\s\\S]*?\\*/"), CodeColor::comment, text);
    }
    return text;
}

void SyntaxHighlighter::apply(const QString& pattern, CodeColor color, HighlightedCode& text)
{
    const IcuRegex& regex = compiled(pattern);
    for (const IcuRegex::Match& match : regex.matches(text.code))
        text.spans.append({ match.start, match.length, color });
}
