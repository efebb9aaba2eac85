/*
 * Lets the first ending win, whichever kind it is.
 */
#include "chatstream.h"

void ChatStream::endNormally()
{
    if (m_ended)
        return;
    // Set before the signal, so a slot that calls back in finds the stream ended.
    m_ended = true;
    emit finished();
}

void ChatStream::endWithError(const ChatServiceError &error)
{
    if (m_ended)
        return;
    m_ended = true;
    emit failed(error);
}
