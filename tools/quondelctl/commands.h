#pragma once
// quondelctl's commands over the project model. Exit status: 0 success, 1 the model
// refused (a file that does not open, a position out of range, a failed save), 2 a usage
// error (unknown command or option, missing or surplus arguments, a malformed value).

#include <cstdio>

enum CtlExit { kExitOk = 0, kExitRefused = 1, kExitUsage = 2 };

int RunQuondelctl(int argc, char **argv, std::FILE *out = stdout, std::FILE *err = stderr);
