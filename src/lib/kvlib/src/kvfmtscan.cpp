// The formatter's scanner: splits a format into literal text and conversions, each
// conversion matched by the library's own grammar and checked against the restrictions.
#include "kvfmtint.h"

#include <kvlib/kvmem.h>
#include <kvlib/kvregexp.h>

#include <cstring>

namespace {

// Groups: 2 position, 3 flags, 4 width, 5 dot and precision, 6 precision, 7 conversion.
constexpr const char *kGrammar =
    "^%(([1-9][0-9]?)\\$)?([-+ #0]*)?([0-9]*|\\*|\\*[1-9][0-9]?\\$)?"
    "(\\.([0-9]*|\\*|\\*[1-9][0-9]?\\$))?([hlL]?[diouxX]|[hl]?n|l?[eEfgG]|[csp])";

kvRegexpT *grammar()
{
    // Compiled at the first use and kept for the run.
    static kvRegexpT *const compiled = kvRegcomp(kGrammar);
    return compiled;
}

// What the format has used so far.
struct ScanState {
    bool sequential = false;
    bool positional = false;
    int highest = 0;
    kvFmtClass classes[kvFmtMaxPosition + 1] = {};
};

bool present(const char *const positions[20], int group)
{
    return positions[group] && positions[10 + group];
}

int length(const char *const positions[20], int group)
{
    return present(positions, group) ? static_cast<int>(positions[10 + group] - positions[group]) : 0;
}

// Decimal digits, saturating far above any cap.
int number(const char *p, int n)
{
    int value = 0;
    for (int i = 0; i < n; ++i)
        value = value > 100000000 ? value : value * 10 + (p[i] - '0');
    return value;
}

// A width or precision group: digits, "*" or "*N$".
void amount(const char *const positions[20], int group, int *value, bool *fromArg, int *position)
{
    const char *p = positions[group];
    int n = length(positions, group);
    *fromArg = n > 0 && p[0] == '*';
    *position = *fromArg && n > 1 ? number(p + 1, n - 2) : -1;
    *value = *fromArg ? 0 : number(p, n);
}

// Records a use of an argument position; false when it conflicts with an earlier one.
bool use(ScanState &state, int position, kvFmtClass cls)
{
    if (position < 1 || position > kvFmtMaxPosition)
        return false;
    if (state.classes[position] != kvFmtClass::None && state.classes[position] != cls)
        return false;
    state.classes[position] = cls;
    if (position > state.highest)
        state.highest = position;
    return true;
}

// Fills the piece from the match; false when the conversion breaks a restriction.
bool fill(kvFmtPiece &piece, const char *const m[20], ScanState &state)
{
    piece.position = present(m, 2) ? number(m[2], length(m, 2)) : -1;
    piece.flags = present(m, 3) ? m[3] : "";
    piece.flagsLength = static_cast<std::size_t>(length(m, 3));
    int n = length(m, 7);
    std::memcpy(piece.conversion, m[7], n);
    piece.conversion[n] = '\0';
    char c = piece.conversion[n - 1];
    piece.argClass = kvFmtClassOf(piece.conversion);

    piece.width = -1;
    piece.widthFromArg = false;
    piece.widthPosition = -1;
    if (present(m, 4) && length(m, 4) > 0)
        amount(m, 4, &piece.width, &piece.widthFromArg, &piece.widthPosition);
    piece.precision = -1;
    piece.precisionFromArg = false;
    piece.precisionPosition = -1;
    if (present(m, 5)) {
        amount(m, 6, &piece.precision, &piece.precisionFromArg, &piece.precisionPosition);
        if (piece.precision == 0 && !piece.precisionFromArg && (c == 'g' || c == 'G') && n == 1)
            piece.precision = 1;
    }

    if (std::memchr(piece.flags, '#', piece.flagsLength) && !std::strchr("oxXeEfgG", c))
        return false;
    if (present(m, 5) && !std::strchr("diouxXeEfgGs", c))
        return false;

    bool positional = piece.position > 0 || piece.widthPosition > 0 || piece.precisionPosition > 0;
    bool sequential = piece.position < 0 || (piece.widthFromArg && piece.widthPosition < 0) ||
                      (piece.precisionFromArg && piece.precisionPosition < 0);
    state.positional = state.positional || positional;
    state.sequential = state.sequential || sequential;
    if (state.positional && state.sequential)
        return false;
    if (positional) {
        // One position read as two different kinds of argument could not be fetched safely.
        if (piece.position > 0 && !use(state, piece.position, piece.argClass))
            return false;
        if (piece.widthPosition > 0 && !use(state, piece.widthPosition, kvFmtClass::Int))
            return false;
        if (piece.precisionPosition > 0 && !use(state, piece.precisionPosition, kvFmtClass::Int))
            return false;
    }
    return true;
}

kvFmtPiece literal(const char *format, const char *text, std::size_t n)
{
    kvFmtPiece piece{};
    piece.kind = kvFmtKind::Literal;
    piece.format = format;
    piece.text = text;
    piece.textLength = n;
    return piece;
}

// The scanner remembers the pieces of the formats it has scanned whole, so that the
// library's fixed formats are matched against the grammar once and not at every call.
// Entries are found by the text of the format, never by its address.
constexpr std::size_t kCacheSlots = 64;
constexpr std::size_t kCacheLongest = 255; // longer formats are always scanned
constexpr int kCachePieces = 64;

struct StoredPiece {
    kvFmtKind kind;
    unsigned short textOffset, textLength, flagsOffset, flagsLength;
    char conversion[3];
    signed char position, widthPosition, precisionPosition;
    bool widthFromArg, precisionFromArg;
    kvFmtClass argClass;
    int width, precision;
};

struct CacheEntry {
    std::size_t length = 0;
    int count = 0;
    char *format = nullptr;         // a copy; the pieces follow it in the same block
    StoredPiece *pieces = nullptr;
};

CacheEntry cache[kCacheSlots];
// Scans in progress. A scan can start inside another (the memory watch prints through the
// formatter while the formatter allocates): only the outermost one changes the cache, so
// no entry goes while a scan is handing out its pieces.
int scanDepth = 0;

struct ScanDepth {
    ScanDepth() { ++scanDepth; }
    ~ScanDepth() { --scanDepth; }
    ScanDepth(const ScanDepth &) = delete;
    ScanDepth &operator=(const ScanDepth &) = delete;
};

// The slot of a format and its length; false when it is too long to keep. The slot comes
// from the length and the first and last eight bytes: cheap, and the text is compared anyway.
bool slotOf(const char *format, std::size_t *slot, std::size_t *length)
{
    std::size_t n = strnlen(format, kCacheLongest + 1);
    if (n > kCacheLongest)
        return false;
    unsigned long long head = 0, tail = 0;
    std::size_t k = n < 8 ? n : 8;
    std::memcpy(&head, format, k);
    std::memcpy(&tail, format + n - k, k);
    unsigned long long hash = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ n;
    *slot = static_cast<std::size_t>((hash ^ (hash >> 29)) % kCacheSlots);
    *length = n;
    return true;
}

struct Recorder {
    StoredPiece pieces[kCachePieces];
    int count = 0;
    bool overflow = false;

    void add(const kvFmtPiece &p)
    {
        if (count >= kCachePieces) {
            overflow = true;
            return;
        }
        StoredPiece &s = pieces[count++];
        s.kind = p.kind;
        s.textOffset = static_cast<unsigned short>(p.text ? p.text - p.format : 0);
        s.textLength = static_cast<unsigned short>(p.textLength);
        s.flagsOffset = static_cast<unsigned short>(p.flagsLength ? p.flags - p.format : 0);
        s.flagsLength = static_cast<unsigned short>(p.flagsLength);
        std::memcpy(s.conversion, p.conversion, sizeof s.conversion);
        s.position = static_cast<signed char>(p.position);
        s.widthPosition = static_cast<signed char>(p.widthPosition);
        s.precisionPosition = static_cast<signed char>(p.precisionPosition);
        s.widthFromArg = p.widthFromArg;
        s.precisionFromArg = p.precisionFromArg;
        s.argClass = p.argClass;
        s.width = p.width;
        s.precision = p.precision;
    }
};

void remember(std::size_t slot, const char *format, std::size_t length, const Recorder &rec)
{
    if (scanDepth != 1 || rec.overflow)
        return;
    // The slot is empty while blocks change hands: freeing and allocating may print.
    CacheEntry &e = cache[slot];
    void *old = e.format ? static_cast<void *>(e.pieces) : nullptr;
    e = CacheEntry{};
    if (old)
        kvMemFree(old);
    std::size_t bytes = sizeof(StoredPiece) * rec.count + length + 1;
    auto *block = static_cast<char *>(kvMemAlloc(bytes, "kvFmtCache"));
    CacheEntry fresh;
    fresh.pieces = reinterpret_cast<StoredPiece *>(block);
    std::memcpy(fresh.pieces, rec.pieces, sizeof(StoredPiece) * rec.count);
    fresh.format = block + sizeof(StoredPiece) * rec.count;
    std::memcpy(fresh.format, format, length + 1);
    fresh.length = length;
    fresh.count = rec.count;
    e = fresh;
}

// Hands out the remembered pieces of the format; false when it is not remembered.
bool replay(std::size_t slot, const char *format, std::size_t length, kvFmtHandlerT handler, void *context)
{
    const CacheEntry &e = cache[slot];
    if (!e.format || e.length != length || std::memcmp(e.format, format, length) != 0)
        return false;
    for (int i = 0; i < e.count; ++i) {
        const StoredPiece &s = e.pieces[i];
        kvFmtPiece p{};
        p.kind = s.kind;
        p.format = format;
        p.text = format + s.textOffset;
        p.textLength = s.textLength;
        p.flags = s.flagsLength ? format + s.flagsOffset : "";
        p.flagsLength = s.flagsLength;
        std::memcpy(p.conversion, s.conversion, sizeof p.conversion);
        p.position = s.position;
        p.widthPosition = s.widthPosition;
        p.precisionPosition = s.precisionPosition;
        p.widthFromArg = s.widthFromArg;
        p.precisionFromArg = s.precisionFromArg;
        p.argClass = s.argClass;
        p.width = s.width;
        p.precision = s.precision;
        if (!handler(p, context))
            break;
    }
    return true;
}

} // namespace

kvFmtClass kvFmtClassOf(const char *conversion)
{
    std::size_t n = std::strlen(conversion);
    char c = n ? conversion[n - 1] : '\0';
    char prefix = n > 1 ? conversion[0] : '\0';
    if (std::strchr("diouxX", c) && c != '\0')
        return prefix == 'L' ? kvFmtClass::Int64 : prefix == 'l' ? kvFmtClass::Long : kvFmtClass::Int;
    if (c != '\0' && std::strchr("eEfgG", c))
        return kvFmtClass::Double;
    if (c == 'c')
        return kvFmtClass::Int;
    if (c == 's' || c == 'p' || c == 'n')
        return kvFmtClass::Pointer;
    return kvFmtClass::None;
}

void kvFmtScan(const char *format, kvFmtHandlerT handler, void *context)
{
    ScanDepth depth;
    std::size_t slot = 0, length = 0;
    bool keep = slotOf(format, &slot, &length);
    if (keep && replay(slot, format, length, handler, context))
        return;

    // Every piece goes to the handler through the recorder; a scan that is stopped or
    // finds the format invalid is not remembered.
    Recorder rec;
    auto deliver = [&](const kvFmtPiece &piece) {
        if (keep)
            rec.add(piece);
        return handler(piece, context);
    };
    ScanState state;
    kvFmtPiece invalid{};
    invalid.kind = kvFmtKind::Invalid;
    invalid.format = format;

    // Literal text goes out in runs straight from the format; "%%" ends a run with its
    // first '%' and the next run starts after the second.
    const char *run = format;
    const char *p = format;
    while (*p != '\0') {
        if (*p != '%') {
            ++p;
            continue;
        }
        if (p[1] == '%') {
            if (!deliver(literal(format, run, p + 1 - run)))
                return;
            p += 2;
            run = p;
            continue;
        }
        if (p > run && !deliver(literal(format, run, p - run)))
            return;
        const char *m[20];
        kvFmtPiece piece{};
        piece.kind = kvFmtKind::Conversion;
        piece.format = format;
        if (!kvRegexec(grammar(), m, p) || !fill(piece, m, state)) {
            handler(invalid, context);
            return;
        }
        if (!deliver(piece))
            return;
        p = m[10];
        run = p;
    }
    for (int i = 1; i <= state.highest; ++i) {
        if (state.classes[i] == kvFmtClass::None) {
            handler(invalid, context);
            return;
        }
    }
    if (deliver(literal(format, run, p - run)) && keep)
        remember(slot, format, length, rec);
}
