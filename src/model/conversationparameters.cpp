/*
 * Checks a conversation's request parameters against what a wire takes, and converts them to and
 * from JSON. Each value has one small check that returns a sentence for the user, or an empty text
 * when the value passes. problemFor() shows the first such sentence and acceptedBy() clears the
 * values that give one, so both follow the same rules. The JSON functions call none of these
 * checks.
 */
#include "conversationparameters.h"

#include "jsonread.h"

#include <QCoreApplication>
#include <cmath>

namespace {

// Both ends belong to the range; NaN and the infinities never do.
bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// A temperature of 1.5 is therefore refused on the Anthropic wire and passes on the others.
double maxTemperature(ProviderWire wire)
{
    return wire == ProviderWire::anthropic ? 1.0 : 2.0;
}

// Tests whether a budget is set, not its number, so even a budget of 0 counts as thinking.
bool thinks(const ConversationParameters &parameters, ProviderWire wire)
{
    return wire == ProviderWire::anthropic && parameters.thinkingBudget;
}

// Each check names what the wire refuses, or gives an empty text. The Anthropic wire takes no
// chosen temperature while it thinks, and a top-p only from 0.95 up.
QString temperatureProblem(const ConversationParameters &p, ProviderWire wire)
{
    if (!p.temperature)
        return {};
    const double high = maxTemperature(wire);
    if (!within(*p.temperature, 0, high))
        return QCoreApplication::translate("ConversationParameters",
                                           "Temperature must be between 0 and %1 for this provider.")
            .arg(high);
    // The range check above has already passed, so only exactly 1 is left: with a budget of 2048,
    // 0.7 is refused and 1 passes.
    if (thinks(p, wire) && *p.temperature != 1.0)
        return QCoreApplication::translate("ConversationParameters",
                                           "With a thinking budget this provider takes no temperature other than 1.");
    return {};
}

QString topPProblem(const ConversationParameters &p, ProviderWire wire)
{
    if (!p.topP)
        return {};
    if (!within(*p.topP, 0, 1))
        return QCoreApplication::translate("ConversationParameters", "Top-p must be between 0 and 1.");
    // With a budget set, 0.9 is refused here and 0.95 passes; without one, both do.
    if (thinks(p, wire) && *p.topP < 0.95)
        return QCoreApplication::translate("ConversationParameters",
                                           "With a thinking budget this provider takes a top-p of 0.95 or more.");
    return {};
}

QString maxTokensProblem(const ConversationParameters &p)
{
    // Unset passes, 0 and negative numbers do not. There is no upper limit here, and the rule is
    // the same for every wire.
    if (p.maxTokens && *p.maxTokens < 1)
        return QCoreApplication::translate("ConversationParameters",
                                           "Maximum tokens must be a whole number of at least 1.");
    return {};
}

QString effortProblem(const ConversationParameters &p)
{
    // The comparison is exact, so "High" is refused while "high" passes.
    if (!p.reasoningEffort.isEmpty() && !ConversationParameters::reasoningEfforts().contains(p.reasoningEffort))
        return QCoreApplication::translate("ConversationParameters", "Reasoning effort must be low, medium or high.");
    return {};
}

QString budgetProblem(const ConversationParameters &p, ProviderWire wire)
{
    // 1023 is refused and 1024 passes. Other wires are not checked, so acceptedBy() leaves the
    // budget in place for them.
    if (wire == ProviderWire::anthropic && p.thinkingBudget
        && *p.thinkingBudget < ConversationParameters::minThinkingBudget)
        return QCoreApplication::translate("ConversationParameters", "The thinking budget must be at least %1 tokens.")
            .arg(ConversationParameters::minThinkingBudget);
    return {};
}

} // namespace

QStringList ConversationParameters::reasoningEfforts()
{
    return {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")};
}

ConversationParameters ConversationParameters::acceptedBy(ProviderWire wire) const
{
    ConversationParameters accepted = *this;
    // The budget first: whether it stays decides what temperature and top-p may be.
    if (!budgetProblem(*this, wire).isEmpty())
        accepted.thinkingBudget.reset();
    // Checks the copy and not *this, so that a dropped budget no longer counts. On the Anthropic
    // wire a budget of 500 is cleared above and a temperature of 0.7 stays; a budget of 2048 stays
    // and the 0.7 is cleared here.
    if (!temperatureProblem(accepted, wire).isEmpty())
        accepted.temperature.reset();
    if (!topPProblem(accepted, wire).isEmpty())
        accepted.topP.reset();
    if (!maxTokensProblem(*this).isEmpty())
        accepted.maxTokens.reset();
    if (!effortProblem(*this).isEmpty())
        accepted.reasoningEffort.clear();
    return accepted;
}

QString ConversationParameters::problemFor(ProviderWire wire) const
{
    // The order of this list decides which sentence the user sees when several values are refused.
    for (const QString &problem : {temperatureProblem(*this, wire), topPProblem(*this, wire), maxTokensProblem(*this),
                                   effortProblem(*this), budgetProblem(*this, wire)}) {
        if (!problem.isEmpty())
            return problem;
    }
    return {};
}

QJsonObject ConversationParameters::toJson() const
{
    QJsonObject object;
    // Being set is what counts, so a temperature of 0 is written too.
    if (temperature)
        object.insert(QStringLiteral("temperature"), *temperature);
    if (topP)
        object.insert(QStringLiteral("topP"), *topP);
    if (maxTokens)
        object.insert(QStringLiteral("maxTokens"), *maxTokens);
    if (!reasoningEffort.isEmpty())
        object.insert(QStringLiteral("reasoningEffort"), reasoningEffort);
    if (thinkingBudget)
        object.insert(QStringLiteral("thinkingBudget"), *thinkingBudget);
    return object;
}

std::optional<ConversationParameters> ConversationParameters::fromJson(const QJsonValue &value, const QString &path,
                                                                       QString *error)
{
    JsonRead read(value, path, error);
    ConversationParameters parameters;
    parameters.temperature = read.optionalNumber(QStringLiteral("temperature"));
    parameters.topP = read.optionalNumber(QStringLiteral("topP"));
    parameters.maxTokens = read.optionalInteger(QStringLiteral("maxTokens"));
    parameters.reasoningEffort = read.optionalString(QStringLiteral("reasoningEffort"));
    parameters.thinkingBudget = read.optionalInteger(QStringLiteral("thinkingBudget"));
    // Asked once after all the reads: a single bad value gives up the whole set instead of
    // returning a part of it.
    if (!read.ok())
        return std::nullopt;
    return parameters;
}
