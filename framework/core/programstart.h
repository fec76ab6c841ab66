#pragma once
// Starting another program of the suite: from an argument vector (never through a shell),
// looked up on PATH when it names no directory, in the current directory, not waited for;
// and the texts for a start that failed, with the system's text for the error in US
// English whatever the user's language.

#include <string>
#include <vector>

// 0 when the program was started, otherwise the system's error number (ENOENT when it is
// not on PATH), or a negative number when the failure has none.
int StartDetachedProgram(const std::string &program, const std::vector<std::string> &arguments);

// strerror in the C locale; "" when the system has no text for the number.
std::string SystemErrorText(int error);

// "<head>\n<system's text>", or "Error executing program, CODE=<error>" when the system has
// no text for it.
std::string ProgramStartFailure(const std::string &head, int error);
