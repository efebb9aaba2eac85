/*
 * Gets a passphrase from the environment or, when the variable is not set, from the terminal
 * itself. It opens the terminal device directly, so the prompt works while stdin and stdout are
 * redirected. The hidden reading switches echo off for one line and then restores the saved
 * settings. Results that are empty or differ are turned into a problem text for the caller.
 */
#include "passphraseprompt.h"

#include <QCoreApplication>

#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the terminal with echo off; none when it cannot be read.
std::optional<QString> askHidden(int tty, const QString &prompt)
{
    const QByteArray text = prompt.toLocal8Bit();
    if (::write(tty, text.constData(), size_t(text.size())) < 0)
        return std::nullopt;
    termios saved {};
    const bool canHide = tcgetattr(tty, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        hidden.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before the prompt, so stray keys do not become part
        // of the passphrase.
        tcsetattr(tty, TCSAFLUSH, &hidden);
    }
    QByteArray line;
    char c = 0;
    bool ended = false;
    while (::read(tty, &c, 1) == 1) {
        if (c == '\n') {
            ended = true;
            break;
        }
        line.append(c);
    }
    if (canHide)
        tcsetattr(tty, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the line break is written here. The empty branch only
    // consumes the result: a failure at this point does not matter.
    if (::write(tty, "\n", 1) < 0) { }
    // End of input before any byte counts as no answer, whereas a bare Enter gives an empty
    // string. Text cut off by end of input, such as "abc" without a newline, is still accepted.
    if (!ended && line.isEmpty())
        return std::nullopt;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

} // namespace

namespace PassphrasePrompt {

std::optional<QString> read(bool confirm, QString *problem)
{
    // A variable that is set but empty is an error and does not fall back to the terminal. The
    // confirm flag has no effect on this path.
    if (qEnvironmentVariableIsSet(environmentVariable)) {
        const QString given = qEnvironmentVariable(environmentVariable);
        if (given.isEmpty()) {
            *problem = QCoreApplication::translate("PassphrasePrompt", "%1 is empty.")
                           .arg(QString::fromLatin1(environmentVariable));
            return std::nullopt;
        }
        return given;
    }
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        *problem
            = QCoreApplication::translate("PassphrasePrompt", "there is no terminal to ask for the passphrase; set %1.")
                  .arg(QString::fromLatin1(environmentVariable));
        return std::nullopt;
    }
    const auto first = askHidden(tty, QCoreApplication::translate("PassphrasePrompt", "Passphrase: "));
    // Starts as a copy of the first entry, so the comparison below passes when no confirmation is
    // asked for. A second entry that could not be read is empty and thus counts as different.
    std::optional<QString> second = first;
    if (first && !first->isEmpty() && confirm)
        second = askHidden(tty, QCoreApplication::translate("PassphrasePrompt", "Passphrase again: "));
    ::close(tty);
    if (!first || first->isEmpty()) {
        *problem = QCoreApplication::translate("PassphrasePrompt", "no passphrase was given.");
        return std::nullopt;
    }
    if (second != first) {
        *problem = QCoreApplication::translate("PassphrasePrompt", "the two passphrases differ.");
        return std::nullopt;
    }
    return first;
}

} // namespace PassphrasePrompt
