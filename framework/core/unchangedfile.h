#pragma once
// What a rewrite does with a file that already holds exactly what it would write (bytes,
// mode, owner and group): Rewrite replaces it all the same, so that a write that cannot be
// made is reported as such; Keep leaves it as it is and counts it as written, sparing the
// write and its flush (a start with the active project named).
enum class UnchangedFile { Rewrite, Keep };
