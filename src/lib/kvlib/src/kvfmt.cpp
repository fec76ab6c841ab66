// Interim formatter on the platform's vsnprintf, until the library's own scanner is in.
#include <kvlib/kvfmt.h>

#include <cstdio>
#include <vector>

int kvSnprintfVa(char *buf, int size, const char *format, va_list ap)
{
    if (!buf || size <= 0 || !format)
        return -1;
    int n = std::vsnprintf(buf, size, format, ap);
    return n >= 0 && n < size ? 0 : -1;
}

int kvSnprintf(char *buf, int size, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int rc = kvSnprintfVa(buf, size, format, ap);
    va_end(ap);
    return rc;
}

const char *kvSprintfVa(const char *format, va_list ap)
{
    static std::vector<char> result(512);
    if (!format)
        return nullptr;
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(result.data(), result.size(), format, ap);
    if (n >= 0 && static_cast<size_t>(n) >= result.size()) {
        result.resize(n + 1);
        std::vsnprintf(result.data(), result.size(), format, again);
    }
    va_end(again);
    return result.data();
}

const char *kvSprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    const char *text = kvSprintfVa(format, ap);
    va_end(ap);
    return text;
}

const char *kvInt64ToText(long long value, int, int, int, int)
{
    static char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}
