// The formatter: pieces from the scanner become text. Floating-point numbers, pointers and
// the alternate forms go through the platform's formatter from a rebuilt conversion;
// strings and characters are copied here, and integers (64-bit ones always, the others
// without '#', with the platform's exact rules) are printed by kvInt64ToText. A format with positions is scanned twice:
// the first pass fetches every argument in position order, the second formats.
#include "kvfmtint.h"

#include <kvlib/kverr.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kvlibmsg.h>
#include <kvlib/kvmsg.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvstr.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace {

constexpr std::size_t kSprintfStart = 512;
// Enough for any number under the caps: %.4096f of the largest double is about 4410 bytes.
constexpr std::size_t kNumberSize = 2 * kvFmtMaxWidth + 512;

// The one place that says what an invalid format raises; its text is message 1600 of the
// library's message file.
[[noreturn]] void raiseInvalidFormat(const char *format)
{
    // The format may live in a buffer that building the message reuses: copy it first. The
    // copy is released also when opening the message file raises an error of its own.
    const std::unique_ptr<char, void (*)(char *)> copy(kvStrDup(format), kvStrFree);
    kvErrT *e = kvErrBuild(kvErrRoutineContext("kvSprintf"), kvMsgLibFile(), KVLIB_E_FMT_INVALID,
                           copy.get());
    kvErrThrow(kvErrClassData, e);
}

union Value {
    long long i;
    double d;
    const void *p;
};

// One call: the output, the arguments and, for positional formats, the fetched values.
struct Formatter {
    char *buf;
    std::size_t size;
    std::size_t count = 0; // characters produced, also those cut off
    bool cut = false;
    va_list *args;
    int pass = 1;
    bool positional = false;
    // Set up by the first positional conversion; most formats never need them.
    kvFmtClass classes[kvFmtMaxPosition + 1];
    Value values[kvFmtMaxPosition + 1];
    int fetched = 0;

    void reset()
    {
        count = 0;
        cut = false;
        buf[0] = '\0';
    }

    void append(const char *text, std::size_t n)
    {
        if (count < size - 1) {
            std::size_t room = size - 1 - count;
            std::memcpy(buf + count, text, n < room ? n : room);
        }
        count += n;
        buf[count < size - 1 ? count : size - 1] = '\0';
        if (count > size - 1)
            cut = true;
    }

    void pad(std::size_t n)
    {
        static const char spaces[] = "                                ";
        while (n > 0) {
            std::size_t step = n < sizeof spaces - 1 ? n : sizeof spaces - 1;
            append(spaces, step);
            n -= step;
        }
    }

    Value fetch(kvFmtClass cls)
    {
        Value v{};
        switch (cls) {
        case kvFmtClass::Int: v.i = va_arg(*args, int); break;
        case kvFmtClass::Long: v.i = va_arg(*args, long); break;
        case kvFmtClass::Int64: v.i = va_arg(*args, long long); break;
        case kvFmtClass::Double: v.d = va_arg(*args, double); break;
        case kvFmtClass::Pointer: v.p = va_arg(*args, const void *); break;
        case kvFmtClass::None: break;
        }
        return v;
    }

    // First pass of a positional conversion: learn the classes, fetch what can be fetched
    // in position order.
    void record(const kvFmtPiece &piece)
    {
        if (!positional) {
            std::memset(classes, 0, sizeof classes);
            std::memset(values, 0, sizeof values);
            positional = true;
        }
        classes[piece.position > 0 ? piece.position : 0] = piece.argClass;
        if (piece.widthPosition > 0)
            classes[piece.widthPosition] = kvFmtClass::Int;
        if (piece.precisionPosition > 0)
            classes[piece.precisionPosition] = kvFmtClass::Int;
        while (fetched < kvFmtMaxPosition && classes[fetched + 1] != kvFmtClass::None) {
            ++fetched;
            values[fetched] = fetch(classes[fetched]);
        }
    }

    int amount(bool fromArg, int position, int given)
    {
        if (!fromArg)
            return given;
        int value = position > 0 ? static_cast<int>(values[position].i) : va_arg(*args, int);
        return value < 0 ? 0 : value;
    }

    void convert(const kvFmtPiece &piece);
    void number(const kvFmtPiece &piece, int width, int precision, Value v);
    void integer(const kvFmtPiece &piece, char c, int width, int precision, Value v);
};

int capped(int n)
{
    return n > kvFmtMaxWidth ? kvFmtMaxWidth : n;
}

bool hasFlag(const kvFmtPiece &piece, char flag)
{
    return std::memchr(piece.flags, flag, piece.flagsLength) != nullptr;
}

void Formatter::convert(const kvFmtPiece &piece)
{
    int width = amount(piece.widthFromArg, piece.widthPosition, piece.width);
    int precision = amount(piece.precisionFromArg, piece.precisionPosition, piece.precision);
    Value v = piece.position > 0 ? values[piece.position] : fetch(piece.argClass);
    width = capped(width);

    std::size_t n = std::strlen(piece.conversion);
    char c = piece.conversion[n - 1];
    if (c == 's' || c == 'c') {
        char ch = static_cast<char>(v.i);
        const char *text = c == 's' ? static_cast<const char *>(v.p) : &ch;
        std::size_t len;
        if (c == 'c')
            len = ch != '\0' ? 1 : 0;
        else if (!text)
            len = 0;
        else
            len = precision >= 0 ? strnlen(text, static_cast<std::size_t>(precision)) : std::strlen(text);
        std::size_t fill = width > 0 && static_cast<std::size_t>(width) > len ? width - len : 0;
        bool left = hasFlag(piece, '-');
        if (!left)
            pad(fill);
        if (len)
            append(text, len);
        if (left)
            pad(fill);
        return;
    }
    if (c == 'n')
        return; // stores nothing: a format must never write memory
    precision = capped(precision);
    if (piece.conversion[0] == 'L') {
        int flags = 0;
        if (c == 'o' || c == 'u' || c == 'x' || c == 'X')
            flags |= kvInt64Unsigned;
        if (c == 'X')
            flags |= kvInt64Upper;
        if (hasFlag(piece, '-'))
            flags |= kvInt64Left;
        else if (hasFlag(piece, '0'))
            flags |= kvInt64ZeroPad;
        if (hasFlag(piece, '+'))
            flags |= kvInt64Plus;
        else if (hasFlag(piece, ' '))
            flags |= kvInt64Space;
        if (hasFlag(piece, '#'))
            flags |= kvInt64Alternate;
        int base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
        const char *text = kvInt64ToText(v.i, base, width > 0 ? width : 0,
                                         precision >= 0 ? precision : 1, flags);
        append(text, std::strlen(text));
        return;
    }
    if (!hasFlag(piece, '#') && std::strchr("diouxX", c)) {
        integer(piece, c, width, precision, v);
        return;
    }
    number(piece, width, precision, v);
}

// Integers without the alternate form, printed here exactly as the platform prints them:
// the precision is the least number of digits and turns zero padding off.
void Formatter::integer(const kvFmtPiece &piece, char c, int width, int precision, Value v)
{
    bool isUnsigned = c == 'o' || c == 'u' || c == 'x' || c == 'X';
    char prefix = piece.conversion[1] != '\0' ? piece.conversion[0] : '\0';
    // Each branch converts on its own: a shared conditional would make every one unsigned.
    long long value;
    if (prefix == 'h' && isUnsigned)
        value = static_cast<unsigned short>(v.i);
    else if (prefix == 'h')
        value = static_cast<short>(v.i);
    else if (prefix == 'l' && isUnsigned)
        value = static_cast<long long>(static_cast<unsigned long>(v.i));
    else if (prefix == 'l')
        value = static_cast<long>(v.i);
    else if (isUnsigned)
        value = static_cast<unsigned int>(v.i);
    else
        value = static_cast<int>(v.i);
    int flags = isUnsigned ? kvInt64Unsigned : 0;
    if (c == 'X')
        flags |= kvInt64Upper;
    if (hasFlag(piece, '-'))
        flags |= kvInt64Left;
    else if (hasFlag(piece, '0') && precision < 0)
        flags |= kvInt64ZeroPad;
    if (hasFlag(piece, '+'))
        flags |= kvInt64Plus;
    else if (hasFlag(piece, ' '))
        flags |= kvInt64Space;
    int base = c == 'o' ? 8 : (c == 'x' || c == 'X') ? 16 : 10;
    const char *text = kvInt64ToText(value, base, width > 0 ? width : 0, precision >= 0 ? precision : 1, flags);
    append(text, std::strlen(text));
}

// Rebuilds the conversion (each flag once) and lets the platform convert the value.
void Formatter::number(const kvFmtPiece &piece, int width, int precision, Value v)
{
    char c = piece.conversion[std::strlen(piece.conversion) - 1];
    char conversion[48];
    char *s = conversion;
    *s++ = '%';
    for (char flag : {'-', '+', ' ', '#', '0'})
        if (hasFlag(piece, flag) || (flag == '#' && c == 'p'))
            *s++ = flag;
    if (width > 0)
        s += std::snprintf(s, 12, "%d", width);
    if (precision >= 0)
        s += std::snprintf(s, 13, ".%d", precision);
    std::strcpy(s, c == 'p' ? "lx" : piece.conversion);

    char text[kNumberSize];
    int n;
    switch (piece.argClass) {
    case kvFmtClass::Double: n = std::snprintf(text, sizeof text, conversion, v.d); break;
    case kvFmtClass::Long: n = std::snprintf(text, sizeof text, conversion, static_cast<long>(v.i)); break;
    case kvFmtClass::Pointer:
        n = std::snprintf(text, sizeof text, conversion, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(v.p)));
        break;
    default: n = std::snprintf(text, sizeof text, conversion, static_cast<int>(v.i)); break;
    }
    if (n > 0)
        append(text, static_cast<std::size_t>(n) < sizeof text ? n : sizeof text - 1);
}

int handlePiece(const kvFmtPiece &piece, void *context)
{
    auto &f = *static_cast<Formatter *>(context);
    switch (piece.kind) {
    case kvFmtKind::Invalid:
        raiseInvalidFormat(piece.format);
    case kvFmtKind::Literal:
        f.append(piece.text, piece.textLength);
        return 1;
    case kvFmtKind::Conversion:
        if (f.pass == 1 && piece.position > 0)
            f.record(piece);
        else
            f.convert(piece);
        return 1;
    }
    return 1;
}

// The core: formats into size bytes and reports the characters the whole text needs.
int formatCore(char *buf, std::size_t size, std::size_t *needed, const char *format, va_list ap)
{
    if (needed)
        *needed = 1;
    if (!buf || size == 0)
        return -1;
    buf[0] = '\0';
    if (!format)
        return -1;
    Formatter f;
    f.buf = buf;
    f.size = size;
    va_list args;
    va_copy(args, ap);
    f.args = &args;
    kvFmtScan(format, handlePiece, &f);
    if (f.positional) {
        f.reset();
        f.pass = 2;
        kvFmtScan(format, handlePiece, &f);
    }
    va_end(args);
    if (needed)
        *needed = f.count + 1;
    return f.cut ? -1 : 0;
}

// A shared buffer of the formatter, only ever grown.
void grow(char **buf, std::size_t *size, std::size_t wanted)
{
    if (*size >= wanted)
        return;
    *buf = static_cast<char *>(kvMemRealloc(*buf, wanted, "kvStaticBuffer"));
    *size = wanted;
}

} // namespace

int kvSnprintfNeedVa(char *buf, int size, int *needed, const char *format, va_list ap)
{
    std::size_t need = 1;
    int rc = formatCore(buf, size > 0 ? static_cast<std::size_t>(size) : 0, &need, format, ap);
    if (needed)
        *needed = need > INT_MAX ? INT_MAX : static_cast<int>(need);
    return rc;
}

int kvSnprintfNeed(char *buf, int size, int *needed, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int rc = kvSnprintfNeedVa(buf, size, needed, format, ap);
    va_end(ap);
    return rc;
}

int kvSnprintfVa(char *buf, int size, const char *format, va_list ap)
{
    return kvSnprintfNeedVa(buf, size, nullptr, format, ap);
}

int kvSnprintf(char *buf, int size, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int rc = kvSnprintfNeedVa(buf, size, nullptr, format, ap);
    va_end(ap);
    return rc;
}

const char *kvSprintfVa(const char *format, va_list ap)
{
    // The text is made in the working buffer and then copied to the result, so a format or
    // argument taken from an earlier result is read whole before it is overwritten.
    static char *work = nullptr;
    static std::size_t workSize = 0;
    static char *result = nullptr;
    static std::size_t resultSize = 0;
    if (!format)
        return nullptr;
    grow(&work, &workSize, kSprintfStart);
    for (;;) {
        va_list args;
        va_copy(args, ap);
        std::size_t needed;
        int rc = formatCore(work, workSize, &needed, format, args);
        va_end(args);
        if (rc == 0)
            break;
        grow(&work, &workSize, 2 * needed);
    }
    grow(&result, &resultSize, workSize);
    std::memcpy(result, work, std::strlen(work) + 1);
    return result;
}

const char *kvSprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    const char *text = kvSprintfVa(format, ap);
    va_end(ap);
    return text;
}

const char *kvInt64ToText(long long value, int base, int width, int minDigits, int flags)
{
    static char *buf = nullptr;
    static std::size_t bufSize = 0;
    if (base != 8 && base != 16)
        base = 10;
    width = width < 0 ? 0 : capped(width);
    minDigits = minDigits < 0 ? 0 : capped(minDigits);
    // Room for the larger of width and digits, with prefix, sign and terminator.
    std::size_t wanted = static_cast<std::size_t>(width > minDigits ? width : minDigits) + 32;
    grow(&buf, &bufSize, wanted < 75 ? 75 : wanted);

    bool isUnsigned = flags & kvInt64Unsigned;
    bool negative = !isUnsigned && value < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    const char *digitSet = flags & kvInt64Upper ? "0123456789ABCDEF" : "0123456789abcdef";

    char *end = buf + bufSize - 1;
    *end = '\0';
    char *p = end;
    for (; magnitude != 0; magnitude /= base)
        *--p = digitSet[magnitude % base];
    int digits = static_cast<int>(end - p);
    for (; digits < minDigits; ++digits)
        *--p = '0';

    bool alternate = flags & kvInt64Alternate;
    int sign = negative || (!isUnsigned && (flags & (kvInt64Plus | kvInt64Space))) ? 1 : 0;
    int prefix = !alternate ? 0 : base == 8 ? 1 : base == 16 ? 2 : 0;
    bool left = flags & kvInt64Left;
    if (!left && (flags & kvInt64ZeroPad))
        for (; digits + sign + prefix < width; ++digits)
            *--p = '0';
    if (alternate && base == 8) {
        *--p = '0';
    } else if (alternate && base == 16) {
        *--p = flags & kvInt64Upper ? 'X' : 'x';
        *--p = '0';
    }
    if (negative)
        *--p = '-';
    else if (!isUnsigned && (flags & kvInt64Plus))
        *--p = '+';
    else if (!isUnsigned && (flags & kvInt64Space))
        *--p = ' ';

    int len = static_cast<int>(end - p);
    if (!left) {
        for (; len < width; ++len)
            *--p = ' ';
        return p;
    }
    std::memmove(buf, p, len + 1);
    for (; len < width; ++len)
        buf[len] = ' ';
    buf[len] = '\0';
    return buf;
}
