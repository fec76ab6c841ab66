#pragma once
// Why an operation failed, by identity and without Qt: the form every layer below the
// window gives its reasons in (docs/framework.md, "Reporting failure"). A caller that shows
// the reason passes it on as the last argument of its own message (ReasonMessage,
// usermessage.h), so that it is translated with it; a terminal or a log takes English().

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/messageid.h"
#include "framework/core/textformat.h"

struct Reason {
    MessageId id;
    std::vector<std::string> args;
    // The system's error number behind the reason (ENOENT, EACCES, ...), 0 when there is
    // none: a detail a caller may decide on, never shown by itself.
    int systemError = 0;
    // The lower layer's reason that fills the last place (args holds its English), kept so
    // that it is translated with this one; none when the last place is plain text.
    std::shared_ptr<const Reason> cause = nullptr;

    // A reason whose last place is another reason: "cannot read the project file %s: %s".
    static Reason Because(const MessageId &id, std::vector<std::string> args, const Reason &cause)
    {
        args.push_back(cause.English());
        return Reason{id, std::move(args), cause.systemError, std::make_shared<const Reason>(cause)};
    }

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
