// The formatter's scanner and the pieces it hands to the formatter.
#ifndef KVLIB_KVFMTINT_H
#define KVLIB_KVFMTINT_H

#include <cstddef>

// Widths and the precisions that lengthen a number are capped here, so that no format can
// ask for a huge text; a string's precision only shortens it and is not capped.
constexpr int kvFmtMaxWidth = 4096;
constexpr int kvFmtMaxPosition = 99;

enum class kvFmtKind { Invalid = 1, Literal = 2, Conversion = 3 };

// The argument a conversion consumes.
enum class kvFmtClass : unsigned char { None, Int, Long, Int64, Double, Pointer };

struct kvFmtPiece {
    kvFmtKind kind;
    const char *format;       // the whole format
    const char *text;         // literal text (not terminated)
    std::size_t textLength;
    const char *flags;        // flags text (not terminated)
    std::size_t flagsLength;
    char conversion[3];       // "d", "hd", "Lx", ...
    int position;             // argument position, -1 for sequential
    int width;                // -1 none
    int precision;            // -1 none
    bool widthFromArg;
    bool precisionFromArg;
    int widthPosition;        // argument of a "*N$" width, -1 for "*"
    int precisionPosition;
    kvFmtClass argClass;
};

// Called for each piece; a result of 0 stops the scan. An invalid piece always ends it.
using kvFmtHandlerT = int (*)(const kvFmtPiece &piece, void *context);

void kvFmtScan(const char *format, kvFmtHandlerT handler, void *context);

// The class of a conversion text.
kvFmtClass kvFmtClassOf(const char *conversion);

#endif
