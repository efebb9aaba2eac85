/*
 * Passes each scroll request on unchanged as a signal.
 */
#include "scrollproxy.h"

void ScrollProxy::scrollTo(const QString &targetId, bool animated)
{
    emit scrollRequested(targetId, animated);
}
