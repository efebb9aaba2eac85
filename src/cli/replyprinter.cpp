#include "replyprinter.h"

#include "clicommand.h"
#include "console.h"

ReplyPrinter::ReplyPrinter(bool json)
    : m_json(json)
{ }

void ReplyPrinter::event(const ChatEvent &event)
{
    if (event.kind == ChatEvent::Kind::cutForLength) {
        m_cutForLength = true;
        return;
    }
    if (m_json) {
        if (event.kind == ChatEvent::Kind::delta)
            Console::jsonLine(QJsonObject {{QStringLiteral("delta"), event.text}});
        else
            Console::jsonLine(QJsonObject {{QStringLiteral("usage"), event.usage.toJson()}});
        return;
    }
    if (event.kind == ChatEvent::Kind::delta && !event.text.isEmpty()) {
        Console::out(event.text);
        m_lineOpen = !event.text.endsWith(u'\n');
    }
}

int ReplyPrinter::finished()
{
    if (m_json)
        Console::jsonLine(QJsonObject {
            {QStringLiteral("end"), m_cutForLength ? QStringLiteral("length") : QStringLiteral("normal")}});
    else
        endPlainText();
    return ExitStatus::ok;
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
