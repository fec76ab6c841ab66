/*
 * Turns an error number into a message for the user, falling back to the bare number when the
 * system offers no usable text.
 */
#include "framework/core/programstart.h"

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <utility>

std::string SystemErrorText(int error)
{
    if (error <= 0)
        return {};
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0))
        return {};
    // Copied into a std::string before the locale is freed, since the returned text may belong to
    // it.
    std::string text = ::strerror_l(error, c);
    ::freelocale(c);
    // glibc's text for a number it does not know.
    if (text.rfind("Unknown error", 0) == 0)
        return {};
    return text;
}

UserMessage ProgramStartFailure(const MessageId &withReason, int error)
{
    std::string text = SystemErrorText(error);
    if (text.empty())
        return UserMessage(kProgramStartCodeMessage, {std::to_string(error)});
    return UserMessage(withReason, {std::move(text)});
}
