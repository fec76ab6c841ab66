// quondelctl: the project model on the command line, for scripts and continuous integration.

#include "tools/quondelctl/commands.h"

int main(int argc, char **argv)
{
    return RunQuondelctl(argc, argv);
}
