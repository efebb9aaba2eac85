#pragma once

#include <QString>

// Text from outside (replies, transcripts, error bodies, stored titles and names) printed on a
// terminal: control characters could clear or retitle the terminal, write to the clipboard or
// move the cursor, and bidirectional controls could reorder what a record line shows, so they
// never reach it as they are.
namespace TerminalText {

// For one record on one line: tabs and line breaks become spaces; other control characters and
// the bidirectional embedding, override and isolate controls become U+FFFD.
QString printable(const QString &text);

// For running text: line feeds, tabs and the carriage return of a CR LF pair stay; every other
// control character (C0, DEL, C1) becomes U+FFFD, so no escape sequence gets through.
QString withoutControls(const QString &text);

} // namespace TerminalText
