#pragma once

#include <functional>

class QQuickWindow;

// The window program from its arguments to the end of its event loop: info options, the
// single-instance claim, the process's one pair of stores, and the main window from the QML
// module. orvane's main() is only this; a benchmark build passes mainWindowLoaded to watch the
// real window without the shipped program knowing about it.
namespace ProgramShell {

using WindowLoaded = std::function<void(QQuickWindow *mainWindow)>;

// Returns the program's exit code. mainWindowLoaded, when given, is called once the main window
// has been created, before the event loop starts.
int run(int argc, char *argv[], const WindowLoaded &mainWindowLoaded = {});

} // namespace ProgramShell
