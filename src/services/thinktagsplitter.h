#pragma once

#include <QString>

// Splits streamed OpenAI-compatible content that opens with "<think>" into the model's reasoning
// (up to "</think>") and the answer after it, as the pieces arrive, wherever a tag is cut between
// them. Content that does not open with the tag (white space before it aside) is all answer, and
// a "<think>" later in the answer is answer text. The white space right after "</think>" goes.
class ThinkTagSplitter
{
public:
    struct Pieces
    {
        QString reasoning;
        QString text;
        bool operator==(const Pieces &) const = default;
    };

    Pieces push(const QString &content);
    // At the end of the stream: what was held back to see whether a tag followed.
    Pieces finish();

private:
    enum class State { opening, thinking, answerStart, answer };
    State m_state = State::opening;
    QString m_held;
};
