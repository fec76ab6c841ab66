#pragma once
// The texts for a start of another program of the suite that failed (StartChildProgram in
// childprogram.h gives the reason with its error number), with the system's text for the
// error in US English whatever the user's language.

#include <string>

#include "framework/core/reason.h"
#include "framework/core/usermessage.h"

// The failure when the system has no text for the error. Argument: the error number.
inline constexpr MessageId kProgramStartCodeMessage{"Framework",
                                                    QT_TRANSLATE_NOOP("Framework", "Error executing program, CODE=%s")};

// strerror in the C locale; "" when the system has no text for the number.
std::string SystemErrorText(int error);

// The caller's message (withReason, whose one argument is the system's text for the error),
// or kProgramStartCodeMessage with the number when the system has no text for it.
UserMessage ProgramStartFailure(const MessageId &withReason, int error);
// The same for the reason StartChildProgram gave (its error number).
inline UserMessage ProgramStartFailure(const MessageId &withReason, const Reason &notStarted)
{
    return ProgramStartFailure(withReason, notStarted.systemError);
}
