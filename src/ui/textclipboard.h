#pragma once

#include <QString>

// Where copy buttons put text: the desktop's clipboard in the program (SystemClipboard), anything
// else in a test that has no display.
class TextClipboard
{
public:
    virtual ~TextClipboard() = default;

    // Replaces whatever the clipboard held with `text` as plain text.
    virtual void putText(const QString &text) = 0;
};
