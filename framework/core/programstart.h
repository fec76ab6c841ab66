#pragma once
// The texts for a start of another program of the suite that failed (StartChildProgram in
// childprogram.h gives the error number), with the system's text for the error in US
// English whatever the user's language.

#include <string>

// strerror in the C locale; "" when the system has no text for the number.
std::string SystemErrorText(int error);

// "<head>\n<system's text>", or "Error executing program, CODE=<error>" when the system has
// no text for it.
std::string ProgramStartFailure(const std::string &head, int error);
