#pragma once
// Why an operation failed, by identity and without Qt: the form every layer below the
// window gives its reasons in (docs/framework.md, "Reporting failure"). A caller that shows
// the reason passes it on as the last argument of its own message (ReasonMessage,
// usermessage.h), so that it is translated with it; a terminal or a log takes English().

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/messageid.h"
#include "framework/core/textformat.h"

struct Reason {
    MessageId id;
    std::vector<std::string> args;
    // The system's error number behind the reason (ENOENT, EACCES, ...), 0 when there is
    // none: a detail a caller may decide on, never shown by itself.
    int systemError = 0;

    bool Is(const MessageId &other) const { return id == other; }
    // The English text with the arguments filled in (one line, no trailing period).
    std::string English() const { return FormatTextWith(id.text, args); }
};

// The system's own text for an error number (strerror: in the user's language where the
// system has it), as a reason.
inline constexpr MessageId kSystemErrorReason{"Framework", QT_TRANSLATE_NOOP("Framework", "%s")};

inline Reason SystemErrorReason(int error)
{
    return Reason{kSystemErrorReason, {std::strerror(error)}, error};
}
