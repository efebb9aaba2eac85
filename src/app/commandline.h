#pragma once

// The window program's own options. --help and --version are answered before any window system
// is touched, so they work without a display.
namespace CommandLine {

void setApplicationInfo();
// Prints and exits for -h/--help/-v/--version; returns otherwise.
void answerInfoOptions(int argc, char *argv[]);

} // namespace CommandLine
