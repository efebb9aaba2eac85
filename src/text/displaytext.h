#pragma once

#include <QString>

// Stored text (titles, provider and model names) as the window and the terminal show it: control
// characters could move a terminal's cursor, recolour or retitle it, and bidirectional controls
// could reorder what is shown, so they never reach either as they are. The stored text keeps them.
namespace DisplayText {

// Tabs and line breaks become spaces (one record stays on one line); other control characters
// and the bidirectional embedding, override, isolate and mark characters become U+FFFD.
QString printable(const QString &text);

// For running text on a terminal: line feeds, tabs and the carriage return of a CR LF pair stay;
// every other control character (C0, DEL, C1) becomes U+FFFD, so no escape sequence gets through.
QString withoutControls(const QString &text);

} // namespace DisplayText
