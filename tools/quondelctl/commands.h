#pragma once
// quondelctl's commands over the project model; the exit status is a CtlExit.

#include <cstdio>

#include "tools/quondelctl/ctlexit.h"

int RunQuondelctl(int argc, char **argv, std::FILE *out = stdout, std::FILE *err = stderr);
