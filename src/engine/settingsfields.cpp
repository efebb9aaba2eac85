/*
 * Converts between conversation settings and the text an editor shows. of() fills the fields, and
 * parse() reads them back, checks them against the wire and yields either settings or a problem to
 * show. Both directions use the C locale, so text written by of() reads the same whatever the
 * user's language.
 */
#include "settingsfields.h"

#include "text/texttrim.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// The number written in the field, in the C locale as the wire writes it; an empty field is unset.
bool parseNumber(const QString &text, std::optional<double> *number)
{
    const QString trimmed = TextTrim::whitespaceAndNewlines(text);
    if (trimmed.isEmpty()) {
        number->reset();
        return true;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // On a failed read *number keeps its value and false is returned, so the caller can tell an
    // unreadable field from an empty one.
    if (ok)
        *number = value;
    return ok;
}

// Works like parseNumber(), but refuses a fraction such as "1.5" instead of rounding it.
bool parseWhole(const QString &text, std::optional<qint64> *number)
{
    const QString trimmed = TextTrim::whitespaceAndNewlines(text);
    if (trimmed.isEmpty()) {
        number->reset();
        return true;
    }
    bool ok = false;
    const qint64 value = QLocale::c().toLongLong(trimmed, &ok);
    if (ok)
        *number = value;
    return ok;
}

QString numberText(const std::optional<double> &number)
{
    // The shortest form that still reads back as the same double, so 0.7 shows as "0.7" without
    // trailing digits.
    return number ? QLocale::c().toString(*number, 'g', QLocale::FloatingPointShortest) : QString();
}

QString wholeText(const std::optional<qint64> &number)
{
    return number ? QString::number(*number) : QString();
}

} // namespace

SettingsFields SettingsFields::of(const ConversationSettings &settings)
{
    const ConversationParameters &p = settings.parameters;
    // The values follow the order in which the fields are declared. An effort that is not in the
    // list gives -1 + 1 = 0, the provider's default; the first entry gives 1.
    return {
        settings.systemPrompt,       numberText(p.temperature),
        numberText(p.topP),          wholeText(p.maxTokens),
        wholeText(p.thinkingBudget), int(ConversationParameters::reasoningEfforts().indexOf(p.reasoningEffort)) + 1};
}

std::optional<ConversationSettings> SettingsFields::parse(ProviderWire wire, QString *problem) const
{
    // The editors' sentences keep the catalogue context they were first written in.
    ConversationSettings settings;
    // A prompt of white space only is no prompt.
    if (!TextTrim::whitespaceAndNewlines(systemPrompt).isEmpty())
        settings.systemPrompt = systemPrompt;
    // The chain stops at the first field it cannot read: with "abc" as temperature and "x" as
    // top-p, only the temperature is reported. problemFor() judges the values once all four fields
    // have been read.
    ConversationParameters &p = settings.parameters;
    if (!parseNumber(temperature, &p.temperature))
        *problem = QCoreApplication::translate("ConversationSettingsController",
                                               "Temperature must be a number, such as 0.7.");
    else if (!parseNumber(topP, &p.topP))
        *problem
            = QCoreApplication::translate("ConversationSettingsController", "Top-p must be a number, such as 0.9.");
    else if (!parseWhole(maxTokens, &p.maxTokens))
        *problem
            = QCoreApplication::translate("ConversationSettingsController", "Maximum tokens must be a whole number.");
    else if (!parseWhole(thinkingBudget, &p.thinkingBudget))
        *problem = QCoreApplication::translate("ConversationSettingsController",
                                               "The thinking budget must be a whole number of tokens.");
    else
        *problem = p.problemFor(wire);
    // Undoes the shift made in of(): index 1 is entry 0. Index 0, or one beyond the list, leaves
    // the effort unset.
    if (effortIndex > 0 && effortIndex <= ConversationParameters::reasoningEfforts().size())
        p.reasoningEffort = ConversationParameters::reasoningEfforts().at(effortIndex - 1);
    // Each branch above has written *problem, so text left from an earlier call cannot count as a
    // failure here.
    if (!problem->isEmpty())
        return std::nullopt;
    return settings;
}
