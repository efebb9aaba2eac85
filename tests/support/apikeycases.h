#pragma once

#include <QList>
#include <QString>

// API keys as they may come in from a paste, a backup or the environment: those with a control
// character that every entry must refuse (a header injection among them), and good keys that
// must pass unchanged.
namespace ApiKeyCases {

struct Case
{
    const char *name;
    QString key;
};

inline QList<Case> refused()
{
    return {
        {"CR", QStringLiteral("sk-test\rmore")},
        {"LF", QStringLiteral("sk-test\n")},
        {"CRLF and a header", QStringLiteral("sk-test\r\nX-Injected: 1")},
        {"NUL", QStringLiteral("sk-te") + QChar(0) + QStringLiteral("st")},
        {"other C0 (ESC)", QStringLiteral("sk-\x1btest")},
        {"tab", QStringLiteral("sk-\ttest")},
        {"DEL", QStringLiteral("sk-test\x7f")},
        {"C1 (NEL)", QStringLiteral("sk-test") + QChar(0x85)},
    };
}

inline QList<Case> accepted()
{
    return {
        {"plain", QStringLiteral("sk-proj_AbC-123.xyz")},
        {"spaces kept", QStringLiteral(" sk spaced ")},
        {"non-ASCII", QStringLiteral("ключ-é")},
    };
}

} // namespace ApiKeyCases
