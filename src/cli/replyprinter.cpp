/*
 * Turns the events of one streamed reply into JSON lines or plain text on the terminal. event()
 * takes each piece as it comes, then finished() or failed() closes the output and gives the exit
 * status. In plain mode m_lineOpen records whether the last printed text lacked a line feed, and
 * endPlainText() uses it to close that line just once.
 */
#include "replyprinter.h"

#include "clicommand.h"
#include "console.h"
#include "model/replyending.h"

#include <QCoreApplication>

ReplyPrinter::ReplyPrinter(bool json, bool showReasoning)
    : m_json(json)
    , m_showReasoning(showReasoning)
{ }

void ReplyPrinter::event(const ChatEvent &event)
{
    // Only remembered here, ahead of the split by mode; finished() reports it as the JSON "end"
    // value.
    if (event.kind == ChatEvent::Kind::cutForLength) {
        m_cutForLength = true;
        return;
    }
    if (m_json) {
        switch (event.kind) {
        case ChatEvent::Kind::delta:
            Console::jsonLine(QJsonObject {{QStringLiteral("delta"), event.text}});
            break;
        case ChatEvent::Kind::reasoning:
            Console::jsonLine(QJsonObject {{QStringLiteral("reasoning"), event.text}});
            break;
        case ChatEvent::Kind::usage:
            Console::jsonLine(QJsonObject {{QStringLiteral("usage"), event.usage.toJson()}});
            break;
        case ChatEvent::Kind::signature:
        case ChatEvent::Kind::redactedThinking:
        case ChatEvent::Kind::cutForLength:
            break;
        }
        return;
    }
    if (event.kind == ChatEvent::Kind::reasoning && m_showReasoning && !event.text.isEmpty()) {
        if (!m_inReasoning)
            Console::out(QCoreApplication::translate("ReplyPrinter", "Thinking:") + u'\n');
        m_inReasoning = true;
        Console::out(event.text);
        m_lineOpen = !event.text.endsWith(u'\n');
        return;
    }
    // Empty pieces are skipped: they would mark a line as open when none is, and a stray line feed
    // would follow.
    if (event.kind == ChatEvent::Kind::delta && !event.text.isEmpty()) {
        // Reasoning "a" followed by the answer "b" prints "Thinking:", "a", an empty line and "b".
        // Had the reasoning ended in a line feed, endPlainText() would add none.
        if (m_inReasoning) {
            endPlainText();
            Console::out(QStringLiteral("\n"));
            m_inReasoning = false;
        }
        Console::out(event.text);
        m_lineOpen = !event.text.endsWith(u'\n');
    }
}

int ReplyPrinter::finished(bool cut)
{
    if (m_json) {
        // An interrupted body outranks the length limit. A reply cut only for length still returns
        // ok.
        const QString end = cut ? QStringLiteral("interrupted")
            : m_cutForLength    ? QStringLiteral("length")
                                : QStringLiteral("normal");
        Console::jsonLine(QJsonObject {{QStringLiteral("end"), end}});
    } else {
        endPlainText();
    }
    if (!cut)
        return ExitStatus::ok;
    Console::err(Ending::displayText(ReplyEnding::interrupted) + u'\n');
    return ExitStatus::failed;
}

int ReplyPrinter::failed(const QString &description)
{
    if (m_json)
        Console::jsonLine(QJsonObject {{QStringLiteral("error"), description}});
    else
        endPlainText();
    Console::err(description + u'\n');
    return ExitStatus::failed;
}

void ReplyPrinter::endPlainText()
{
    if (m_lineOpen)
        Console::out(QStringLiteral("\n"));
    m_lineOpen = false;
}
