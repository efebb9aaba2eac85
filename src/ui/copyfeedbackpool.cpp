/*
 * Hands out one feedback object per key, made on first request.
 */
#include "copyfeedbackpool.h"

CopyFeedback *CopyFeedbackPool::feedbackFor(const QString &key)
{
    // A reference into the hash, so the new object lands in the entry that operator[] has just
    // added as null.
    CopyFeedback *&feedback = m_feedback[key];
    if (!feedback)
        feedback = new CopyFeedback(this);
    return feedback;
}
