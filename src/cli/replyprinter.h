#pragma once

#include "services/chatevent.h"
#include "services/chatserviceerror.h"

// Prints a streamed reply as it arrives. Plain: the text itself, a final line feed when the
// text did not end with one; the model's reasoning only when asked (showReasoning), under a
// "Thinking:" line and set off from the answer by a blank line. --json: one object per line,
// {"reasoning":...} and {"delta":...} pieces apart, {"usage":{...}} and last {"end":"normal"}
// ({"end":"length"} when the provider cut the reply at its token limit, {"end":"interrupted"}
// for a body that ended without its end marker) or {"error":"<description>"}. An error's
// description, and the note on an interrupted reply, also go to stderr.
class ReplyPrinter
{
public:
    explicit ReplyPrinter(bool json, bool showReasoning = false);

    void event(const ChatEvent &event);
    // Both return the exit status; a cut reply is a failure.
    int finished(bool cut = false);
    int failed(const QString &description);

private:
    void endPlainText();

    bool m_json;
    bool m_showReasoning;
    bool m_lineOpen = false;
    bool m_inReasoning = false;
    bool m_cutForLength = false;
};
