#include "framework/core/programstart.h"

#include <cerrno>
#include <cstring>
#include <locale.h>

std::string SystemErrorText(int error)
{
    if (error <= 0)
        return {};
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0))
        return {};
    std::string text = ::strerror_l(error, c);
    ::freelocale(c);
    // glibc's text for a number it does not know.
    if (text.rfind("Unknown error", 0) == 0)
        return {};
    return text;
}

std::string ProgramStartFailure(const std::string &head, int error)
{
    const std::string text = SystemErrorText(error);
    if (text.empty())
        return "Error executing program, CODE=" + std::to_string(error);
    return head + "\n" + text;
}
