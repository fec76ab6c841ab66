#pragma once
// The program's version and the commit it was built from. The build generates
// quondelversion.h with QUONDEL_VERSION and QUONDEL_COMMIT; a build without it (a tool
// compiling one file) still gets texts.

#if __has_include(<quondelversion.h>)
#include <quondelversion.h>
#elif __has_include("quondelversion.h")
#include "quondelversion.h"
#endif

#ifndef QUONDEL_VERSION
#define QUONDEL_VERSION "0.1.0"
#endif
#ifndef QUONDEL_COMMIT
#define QUONDEL_COMMIT "unknown"
#endif

// What --version prints.
inline const char *QuondelVersionText()
{
    return "quondel " QUONDEL_VERSION " (commit " QUONDEL_COMMIT ")\n";
}
