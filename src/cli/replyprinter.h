#pragma once

#include "services/chatevent.h"
#include "services/chatserviceerror.h"

// Prints a streamed reply as it arrives. Plain: the text itself, a final line feed when the
// text did not end with one. --json: one object per line, {"delta":...}, {"usage":{...}} and
// last {"end":"normal"} ({"end":"length"} when the provider cut the reply at its token limit) or
// {"error":"<description>"}. An error's description also goes to stderr.
class ReplyPrinter
{
public:
    explicit ReplyPrinter(bool json);

    void event(const ChatEvent &event);
    // Both return the exit status.
    int finished();
    int failed(const QString &description);

private:
    void endPlainText();

    bool m_json;
    bool m_lineOpen = false;
    bool m_cutForLength = false;
};
