// quondelctl: the project model on the command line, for scripts and continuous integration.

#include "framework/core/installeddata.h"
#include "tools/quondelctl/commands.h"

int main(int argc, char **argv)
{
    // An installed tool finds the library's messages and the sample suite beside it.
    SearchInstalledData(RunningProgramDirectory());
    return RunQuondelctl(argc, argv);
}
