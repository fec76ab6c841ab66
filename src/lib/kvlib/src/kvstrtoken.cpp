// Tokenizers and quoting. kvStrToken splits on a delimiter set with no quoting at all;
// kvStrParseToken reads the quoted and escaped form that kvStrQuote writes.
#include <kvlib/kvstr.h>

#include <cstring>

// Runs of delimiters count as one and tokens are not trimmed; a token longer than n - 1
// characters is cut in dst and skipped in the source.
const char *kvStrToken(const char *src, char *dst, int n, const char *set)
{
    if (!src)
        return nullptr;
    if (dst && n > 0)
        dst[0] = 0;
    if (!*src)
        return nullptr;
    while (kvStrInSet(*src, set))
        ++src;
    if (!*src)
        return nullptr;
    int copied = 0;
    for (; *src && !kvStrInSet(*src, set); ++src)
        if (dst && copied < n - 1)
            dst[copied++] = *src;
    if (dst && n > 0)
        dst[copied] = 0;
    return src;
}

// buf receives at most as many characters as the token takes from src, so strlen(src) + 1
// bytes always suffice. A token opening with '"' runs to the closing '"', delimiters included;
// a backslash keeps '\' or '"' alone and any other character with the backslash.
const char *kvStrParseToken(const char *src, char *buf, const char *set)
{
    if (!buf)
        return nullptr;
    buf[0] = 0;
    if (!src)
        return nullptr;
    while (kvStrInSet(*src, set))
        ++src;
    if (!*src)
        return nullptr;
    bool quoted = *src == '"';
    if (quoted)
        ++src;
    bool escape = false;
    char *out = buf;
    for (;; ++src) {
        char c = *src;
        if (!c || (!quoted && kvStrInSet(c, set))) {
            if (escape)
                *out++ = '\\';
            break;
        }
        if (escape) {
            if (c != '\\' && c != '"')
                *out++ = '\\';
            *out++ = c;
            escape = false;
        } else if (quoted && c == '"') {
            ++src;
            break;
        } else if (c == '\\') {
            escape = true;
        } else {
            *out++ = c;
        }
    }
    *out = 0;
    while (kvStrInSet(*src, set))
        ++src;
    return src;
}

// An absent text is quoted as "".
void kvStrQuote(const char *text, kvStrBufT *buf, int flags, const char *special)
{
    if (!buf)
        return;
    if (!text)
        text = "";
    bool quote = (flags & kvQuoteString) && (!*text || kvStrFindAny(text, special));
    if (quote)
        kvStrBufAppendChar(buf, '"');
    for (; *text; ++text) {
        char c = *text;
        if ((flags & kvQuoteString) && (c == '"' || c == '\\'))
            kvStrBufAppendChar(buf, '\\');
        else if ((flags & kvQuoteDollar) && c == '$')
            kvStrBufAppendChar(buf, '$');
        kvStrBufAppendChar(buf, c);
    }
    if (quote)
        kvStrBufAppendChar(buf, '"');
}
