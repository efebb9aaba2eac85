#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Which highlighting passes run for a fence's language, and with which word lists (in the order
// the alternation tries them).
struct LanguageProfile
{
    QStringList keywords;
    QStringList types;
    bool slashComments = false; // "//" line comments and "/* */" block comments
    bool hashComments = false; // "#" line comments
    bool backtickStrings = false;

    // The profile for an already lower-cased language by exact alias; absent or unknown
    // languages get the generic profile (no words, every comment and string kind).
    static LanguageProfile profile(const std::optional<QString> &language);

    bool operator==(const LanguageProfile &other) const = default;
};
