#pragma once

#include <QString>

// Stored text (titles, provider names) printed on a terminal: control characters could move
// the cursor, recolour or retitle the terminal, and bidirectional controls could reorder what
// is shown, so they never reach it as they are.
namespace TerminalText {

// Tabs and line breaks become spaces (one record stays on one line); other control characters
// and the bidirectional embedding, override and isolate controls become U+FFFD.
QString printable(const QString &text);

} // namespace TerminalText
