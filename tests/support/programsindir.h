#pragma once
// Programs that a test starts without waiting for them (detached helpers that the program
// under test starts, such as the desktop's database tools) may still write into a scratch
// directory when the test is done with it: a directory removed before they end is written
// anew and left behind.

#include <string>

// Waits until no process other than this one names dir, or a path inside it, on its
// command line; false when one still does after waitMs.
bool WaitForProgramsInDirectory(const std::string &dir, int waitMs = 20000);
