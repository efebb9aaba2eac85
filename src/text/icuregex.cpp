/*
 * Wraps one compiled ICU pattern and the single matcher reused for every search. The constructor
 * sets m_engine only when both were made, and the other methods take a null m_engine as an invalid
 * pattern. A search aliases the caller's text, resets the matcher to it, collects offsets and
 * parks the matcher on the idle string before returning. The search methods are const yet change
 * this shared matcher.
 */
#include "icuregex.h"

#include <QHash>

#include <unicode/regex.h>
#include <unicode/unistr.h>

struct IcuRegex::Engine
{
    std::unique_ptr<icu::RegexPattern> pattern;
    // Refers to the pattern, so it is declared after it and thus destroyed before it.
    std::unique_ptr<icu::RegexMatcher> matcher;
    // The matcher keeps a reference to its input: park it here between calls.
    icu::UnicodeString idle;
};

namespace {
// A read-only alias of the caller's UTF-16 buffer; ICU does not copy it.
icu::UnicodeString alias(QStringView text)
{
    // The false says that the buffer need not be null-terminated, as a view into a longer string
    // is not. The text must outlive the alias.
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}
} // namespace

IcuRegex::IcuRegex(const QString &pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(icu::RegexPattern::compile(alias(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled)
        return;
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(status));
    if (U_FAILURE(status) || !matcher)
        return;
    m_engine = std::make_unique<Engine>();
    // Moving the pointer leaves the pattern object at its address, so the matcher's link to it
    // holds.
    m_engine->pattern = std::move(compiled);
    m_engine->matcher = std::move(matcher);
}

IcuRegex::~IcuRegex() = default;

const IcuRegex &IcuRegex::cached(const QString &pattern)
{
    // Shared pointers because IcuRegex cannot be copied, and because the returned reference must
    // survive a rehash, which moves only the pointers. Invalid patterns are kept too, so they are
    // not compiled again.
    static QHash<QString, std::shared_ptr<IcuRegex>> patterns;
    auto found = patterns.find(pattern);
    if (found == patterns.end())
        found = patterns.insert(pattern, std::make_shared<IcuRegex>(pattern));
    return **found;
}

bool IcuRegex::isValid() const
{
    return m_engine != nullptr;
}

qsizetype IcuRegex::prefixLength(QStringView text) const
{
    if (!m_engine)
        return -1;
    const icu::UnicodeString input = alias(text);
    icu::RegexMatcher &matcher = *m_engine->matcher;
    matcher.reset(input);
    UErrorCode status = U_ZERO_ERROR;
    // lookingAt() anchors at the start but need not reach the end of the text. An empty match
    // gives 0, which is distinct from the -1 for none.
    const bool found = matcher.lookingAt(status);
    qsizetype length = -1;
    if (U_SUCCESS(status) && found)
        length = matcher.end(status);
    // Has to happen before input goes out of scope, on failure as well, or the matcher would keep
    // referring to it.
    matcher.reset(m_engine->idle);
    return U_SUCCESS(status) ? length : -1;
}

QList<IcuRegex::Match> IcuRegex::matches(QStringView text, qsizetype from) const
{
    QList<Match> found;
    // An offset equal to the size is allowed, since a pattern may match the empty string at the
    // end.
    if (!m_engine || from > text.size())
        return found;
    const icu::UnicodeString input = alias(text);
    icu::RegexMatcher &matcher = *m_engine->matcher;
    matcher.reset(input);
    UErrorCode status = U_ZERO_ERROR;
    bool more = matcher.find(from, status);
    while (U_SUCCESS(status) && more) {
        const qsizetype start = matcher.start(status);
        const qsizetype end = matcher.end(status);
        found.append({start, end - start});
        // Continues after the previous match and moves on past an empty one, so the loop ends.
        more = matcher.find();
    }
    matcher.reset(m_engine->idle);
    return found;
}
