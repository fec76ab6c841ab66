// The formatter's scanner: splits a format into literal text and conversions, each
// conversion matched by the library's own grammar and checked against the restrictions.
#include "kvfmtint.h"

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
            if (!handler(literal(format, run, p + 1 - run), context))
                return;
            p += 2;
            run = p;
            continue;
        }
        if (p > run && !handler(literal(format, run, p - run), context))
            return;
        const char *m[20];
        kvFmtPiece piece{};
        piece.kind = kvFmtKind::Conversion;
        piece.format = format;
        if (!kvRegexec(grammar(), m, p) || !fill(piece, m, state)) {
            handler(invalid, context);
            return;
        }
        if (!handler(piece, context))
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
    handler(literal(format, run, p - run), context);
}
