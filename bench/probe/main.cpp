// orvane with the latency probe on its main window: the same shell as the shipped program, so
// bench_program and scripts/screenshots.sh measure and show the real thing.
#include "latencyprobe.h"
#include "programshell.h"

#include <QQuickWindow>

int main(int argc, char *argv[])
{
    return ProgramShell::run(argc, argv, [](QQuickWindow *window) { new LatencyProbe(window); });
}
