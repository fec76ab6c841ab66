// Version texts of message files and the unquoting of message-source texts.
#include <kvlib/kvmsg.h>
#include <kvlib/kvregexp.h>
#include <kvlib/kvstr.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGroupEnd = 10; // kvRegexec keeps the starts in 0-9 and the ends in 10-19
constexpr int kVersionDigits = 5;

// A header line of a message source, up to the opening quote of its text.
const char kDefinition[] =
    "^#[ \t]*define[ \t]+[_a-zA-Z][_a-zA-Z0-9]*[ \t]+(-([12])|([0-9]+))[ \t]+/\\*[ \t]*\"";
const char kVersion[] = "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$";

// Compiled at the first use and kept for the rest of the run.
kvRegexpT *compiled(kvRegexpT *&re, const char *pattern)
{
    if (!re)
        re = kvRegcomp(pattern);
    return re;
}

int octal(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

} // namespace

void kvMsgParseVersion(const char *text, int *major, int *minor, int *patch)
{
    int *parts[3] = {major, minor, patch};
    for (int *p : parts)
        if (p)
            *p = -1;
    if (!text)
        return;
    static kvRegexpT *definition = nullptr;
    static kvRegexpT *version = nullptr;
    const char *positions[20];
    if (kvRegexec(compiled(definition, kDefinition), positions, text))
        text = positions[kGroupEnd] - 1; // at the opening double quote

    int size = static_cast<int>(std::strlen(text)) + 2;
    char *plain = kvStrAlloc(size);
    kvUnquote(text, plain, size);
    if (kvRegexec(compiled(version, kVersion), positions, plain)) {
        for (int group = 1; group <= 3; ++group) {
            char digits[kVersionDigits + 1];
            if (parts[group - 1] && kvRegMatchCopy(positions, group, digits, sizeof digits) != 0)
                *parts[group - 1] = std::atoi(digits);
        }
    }
    kvStrFree(plain);
}

void kvUnquote(const char *text, char *out, int size)
{
    if (!out || size <= 0)
        return;
    int n = 0;
    char delimiter = '\0';
    if (text && (*text == '"' || *text == '\'')) {
        delimiter = *text;
        ++text;
    }
    while (text && *text && *text != delimiter && n < size - 1) {
        char c = *text++;
        if (c != '\\' || !*text) {
            out[n++] = c;
            continue;
        }
        c = *text++;
        switch (c) {
        case 'n': out[n++] = '\n'; break;
        case 't': out[n++] = '\t'; break;
        case 'r': out[n++] = '\r'; break;
        case 'f': out[n++] = '\f'; break;
        case 'v': out[n++] = '\v'; break;
        case 'b': out[n++] = '\b'; break;
        case '\n': break; // a line continued
        default:
            if (octal(c) >= 0) {
                int value = octal(c);
                for (int more = 0; more < 2 && octal(*text) >= 0; ++more) {
                    if (value * 8 + octal(*text) >= 256)
                        break;
                    value = value * 8 + octal(*text++);
                }
                out[n++] = static_cast<char>(value);
            } else {
                out[n++] = c;
            }
        }
    }
    out[n] = '\0';
}
