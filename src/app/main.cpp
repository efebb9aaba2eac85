/*
 * Hands the arguments to the shell and returns its exit code.
 */
#include "programshell.h"

int main(int argc, char *argv[])
{
    return ProgramShell::run(argc, argv);
}
