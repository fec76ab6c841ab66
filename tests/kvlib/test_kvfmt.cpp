// The formatter: conversions, widths and precisions from the format and from arguments,
// positions, 64-bit integers, cutting, and every kind of invalid format.
#include <kvlib/kverr.h>
#include <kvlib/kvfmt.h>

#include "kvlogdirenv.h"
#include "kvmsgtest.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Copies the result into a string at once, so later calls to the formatter cannot change it. A
// null result becomes "(none)", because a std::string must not be built from a null pointer.
std::string fmt(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    const char *text = kvSprintfVa(format, ap);
    va_end(ap);
    return text ? text : "(none)";
}

// The terse text of the error that formatting raises, or "" when the format was valid.
template <class... Args>
std::string fmtError(const char *format, Args... args)
{
    // Stays empty when no error is raised, because only the handler fills it. The handler copies
    // the message before it releases the chain, so the text does not depend on what the release
    // frees.
    std::string text;
    kvErrProtect(
        kvErrClassAll, [&] { kvSprintf(format, args...); },
        [&](kvErrT *chain, int mask) {
            EXPECT_EQ(mask, kvErrClassData);
            text = kvErrText(chain, kvErrCntxT::StatusLine);
            kvErrRelease(chain);
        });
    return text;
}

TEST(KvFmt, StringsAndCharactersArePaddedAndCut)
{
    EXPECT_EQ(fmt("%.3s", "abcdef"), "abc");
    EXPECT_EQ(fmt("%-5s|", "ab"), "ab   |");
    EXPECT_EQ(fmt("%5s|", "ab"), "   ab|");
    EXPECT_EQ(fmt("%5c", 'x'), "    x");
    EXPECT_EQ(fmt("%-3c|", 'x'), "x  |");
    // A null string prints as nothing, and a character of 0 on the next line leaves plain blanks
    // with no NUL byte in the text.
    EXPECT_EQ(fmt("[%s]", static_cast<const char *>(nullptr)), "[]");
    EXPECT_EQ(fmt("[%3c]", 0), "[   ]");
    EXPECT_EQ(fmt("%.0s|", "abc"), "|");
    EXPECT_EQ(fmt("%%|100%%|%%%s", "x"), "%|100%|%x");
    EXPECT_EQ(fmt(""), "");
    EXPECT_EQ(fmt("plain text"), "plain text");
}

TEST(KvFmt, NumbersMatchThePlatformFormatter)
{
    // The results are computed while the array is initialised; the checks below then compare them
    // by index, some with snprintf and some with fixed text.
    struct Case {
        const char *format;
        std::string got;
    } cases[] = {
        {"%d|%5d|%-5d|%05d|%+d|% d", fmt("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42)},
        {"%i %u %o %#o %x %#X", fmt("%i %u %o %#o %x %#X", -7, 7u, 8u, 8u, 255u, 255u)},
        {"%.5d %.0d|", fmt("%.5d %.0d|", 42, 0)},
        {"%ld %lu %lx", fmt("%ld %lu %lx", LONG_MIN, ULONG_MAX, 0xdeadbeefL)},
        {"%hd %hu %hx", fmt("%hd %hu %hx", 70000, 70000, 70000)},
        {"%e %.2f %g %G %10.3E", fmt("%e %.2f %g %G %10.3E", 1234.5, 3.14159, 0.0001, 1e20, -2.5)},
        {"%lf %le %lg", fmt("%lf %le %lg", 1.5, 1.5, 1.5)},
        {"%#.0f %.0g %#g", fmt("%#.0f %.0g %#g", 3.0, 123.0, 1.0)},
    };
    char expected[256];
    std::snprintf(expected, sizeof expected, "%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42);
    EXPECT_EQ(cases[0].got, expected);
    std::snprintf(expected, sizeof expected, "%i %u %o %#o %x %#X", -7, 7u, 8u, 8u, 255u, 255u);
    EXPECT_EQ(cases[1].got, expected);
    // A precision of 0 prints no digits for the value 0, so nothing stands between the blank and
    // the bar.
    EXPECT_EQ(cases[2].got, "00042 |");
    std::snprintf(expected, sizeof expected, "%ld %lu %lx", LONG_MIN, ULONG_MAX, 0xdeadbeefL);
    EXPECT_EQ(cases[3].got, expected);
    // The h modifier keeps the low 16 bits: 70000 - 65536 is 4464, or 1170 in hexadecimal.
    EXPECT_EQ(cases[4].got, "4464 4464 1170");
    EXPECT_EQ(cases[5].got, "1.234500e+03 3.14 0.0001 1E+20 -2.500E+00");
    EXPECT_EQ(cases[6].got, "1.500000 1.500000e+00 1.5");
    EXPECT_EQ(cases[7].got, "3. 1e+02 1.00000");

    int object = 0;
    // A pointer is expected to print like an unsigned long with the 0x prefix, with the width
    // counting the prefix too.
    std::snprintf(expected, sizeof expected, "%#lx", reinterpret_cast<unsigned long>(&object));
    EXPECT_EQ(fmt("%p", static_cast<void *>(&object)), expected);
    std::snprintf(expected, sizeof expected, "%#20lx", reinterpret_cast<unsigned long>(&object));
    EXPECT_EQ(fmt("%20p", static_cast<void *>(&object)), expected);
}

TEST(KvFmt, IntegersOfEveryFlagWidthAndPrecisionMatchThePlatform)
{
    // The lists multiply to 31680 combinations. Leaving out # with the seven decimal conversions
    // removes 3080 of them and 28600 are compared.
    const char *flagSets[] = {"", "-", "+", " ", "0", "-0", "+0", " 0", "#", "#0", "-+", "+ "};
    const char *widths[] = {"", "1", "6", "12"};
    const char *precisions[] = {"", ".", ".0", ".3", ".8"};
    const char *conversions[] = {"d", "i", "u", "o", "x", "X", "hd", "hu", "hx", "ld", "lu", "lX"};
    const long values[] = {0, 1, -1, 42, -42, 65535, 70000, INT_MAX, INT_MIN, LONG_MAX, LONG_MIN};
    for (const char *flags : flagSets)
        for (const char *width : widths)
            for (const char *precision : precisions)
                for (const char *conversion : conversions)
                    for (long value : values) {
                        std::string f = std::string("%") + flags + width + precision + conversion;
                        char expected[64];
                        // Decides which type is passed. A variadic argument must have the type its
                        // conversion reads, so the same flag selects the cast for both snprintf
                        // and fmt; values beyond int are narrowed for the conversions without l.
                        bool isLong = conversion[0] == 'l';
                        // Looks at the last letter, because a conversion such as "hd" begins with
                        // its length modifier.
                        if (std::string(flags).find('#') != std::string::npos &&
                            !std::strchr("oxX", conversion[std::strlen(conversion) - 1]))
                            continue; // not a valid format here
                        if (isLong)
                            std::snprintf(expected, sizeof expected, f.c_str(), value);
                        else
                            std::snprintf(expected, sizeof expected, f.c_str(), static_cast<int>(value));
                        std::string got = isLong ? fmt(f.c_str(), value) : fmt(f.c_str(), static_cast<int>(value));
                        ASSERT_EQ(got, expected) << f << " of " << value;
                    }
}

TEST(KvFmt, SixtyFourBitIntegers)
{
    // The expected texts are written out because standard C does not define L with integer
    // conversions, so snprintf is no reference. The prefix and sign count towards the width:
    // "%#010Lx" of 255 is 0x and eight digits. Unlike standard C, # puts 0x before a zero value as
    // well.
    struct Case {
        const char *format;
        long long value;
        const char *expected;
    } cases[] = {
        {"%Ld", -1, "-1"},
        {"%#Lx", 255, "0xff"},
        {"%08Ld", -42, "-0000042"},
        {"%Ld", LLONG_MIN, "-9223372036854775808"},
        {"%Lu", -1, "18446744073709551615"},
        {"%LX", 0xABCDEF0123LL, "ABCDEF0123"},
        {"%#LX", 255, "0XFF"},
        {"%Lo", 8, "10"},
        {"%#Lo", 8, "010"},
        {"%+Ld", 5, "+5"},
        {"% Ld", 5, " 5"},
        {"%+Lu", 5, "5"},
        {"%-6Ld|", 42, "42    |"},
        {"%6Ld|", -42, "   -42|"},
        {"%.5Ld", 42, "00042"},
        {"%Ld", 0, "0"},
        {"%.0Ld|", 0, "|"},
        {"%#Lx", 0, "0x0"},
        {"%#010Lx", 255, "0x000000ff"},
        {"%Li", 1LL << 40, "1099511627776"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmt(c.format, c.value), c.expected) << c.format;

    // Minimum digits beyond the 75-byte buffer grow it.
    EXPECT_EQ(std::string(kvInt64ToText(7, 10, 0, 200, 0)), std::string(199, '0') + "7");
    EXPECT_EQ(std::string(kvInt64ToText(7, 10, 0, 0, 0)), "7");
    // A value of 0 with no minimum digits gives an empty string, the same rule that makes "%.0Ld"
    // of 0 print nothing.
    EXPECT_EQ(std::string(kvInt64ToText(0, 10, 0, 0, 0)), "");
}

TEST(KvFmt, WidthAndPrecisionFromArguments)
{
    EXPECT_EQ(fmt("%*d|", 5, 42), "   42|");
    EXPECT_EQ(fmt("%-*d|", 5, 42), "42   |");
    // Standard C would left-justify in five columns here.
    EXPECT_EQ(fmt("%*d|", -5, 42), "42|") << "a negative width counts as 0";
    EXPECT_EQ(fmt("%.*s|", 2, "abc"), "ab|");
    // Standard C would ignore a negative precision and print the whole string; here it cuts
    // everything.
    EXPECT_EQ(fmt("%.*s|", -1, "abc"), "|") << "a negative precision counts as 0";
    EXPECT_EQ(fmt("%*.*f|", 8, 2, 3.14159), "    3.14|");
    EXPECT_EQ(fmt("%*Ld|", 6, 42LL), "    42|");
}

TEST(KvFmt, PositionalArgumentsInAnyOrder)
{
    EXPECT_EQ(fmt("%2$s-%1$s", "a", "b"), "b-a");
    EXPECT_EQ(fmt("%3$s %1$s %2$s", "a", "b", "c"), "c a b");
    EXPECT_EQ(fmt("%1$d %1$d", 7), "7 7");
    // The arguments are a double, a 64-bit integer and a pointer, but the format uses the second
    // one first. A variable argument list can only be read in order and with the right types, so
    // the types of all positions must be known before the first is fetched.
    EXPECT_EQ(fmt("%2$Ld %1$.2f %3$s", 1.5, 1LL << 33, "x"), "8589934592 1.50 x");
    // The first position is the value and the second its width. The next check reverses the roles,
    // with the first position as precision for the second.
    EXPECT_EQ(fmt("%1$*2$d|", 42, 6), "    42|");
    EXPECT_EQ(fmt("%2$.*1$s|", 2, "abcdef"), "ab|");
    EXPECT_EQ(fmt("%3$c%2$s%1$d", 9, "mid", 'z'), "zmid9");
}

TEST(KvFmt, InvalidFormatsRaiseTheLibraryError)
{
    kvtest::LibMessagesOnTdir messages;
    // The message quotes the conversion at fault and names the public routine that was called.
    EXPECT_EQ(fmtError("%#d", 1),
              "kvlib-E-1600: in call to routine kvSprintf(): Invalid format string `%#d'.");
    // The rows with an unused position are invalid because nothing tells the type of the skipped
    // argument, so the list could not be stepped past it. The same holds when one position is
    // claimed as two types.
    struct Case {
        const char *format;
        const char *why;
    } cases[] = {
        {"%", "a lone % at the end"},
        {"abc%", "a lone % after text"},
        {"%y", "no conversion"},
        {"%Ls", "L only with integers"},
        {"%100$d", "a position above 99"},
        {"%#s", "# with s"},
        {"%#p", "# with p"},
        {"%#c", "# with c"},
        {"%.2c", "precision with c"},
        {"%.2p", "precision with p"},
        {"%.2n", "precision with n"},
        {"%1$s %s", "positional, then sequential"},
        {"%s %1$s", "sequential, then positional"},
        {"%1$*d", "positional conversion, sequential width"},
        {"%*1$d", "sequential conversion, positional width"},
        {"%2$s", "position 1 unused"},
        {"%1$s %3$s", "position 2 unused"},
        {"%1$d %1$s", "one position as two kinds of argument"},
    };
    // Three strings are passed whatever the conversions ask for, since a format must be rejected
    // on its text alone. The valid format after the loop checks that fmtError can also come back
    // empty.
    for (const Case &c : cases)
        EXPECT_NE(fmtError(c.format, "x", "y", "z"), "") << c.format << ": " << c.why;
    EXPECT_EQ(fmtError("%d %s", 1, "ok"), "");
}

TEST(KvFmt, StoreConversionsWriteNothing)
{
    int i = 12345;
    short h = 123;
    long l = 1234567;
    // Each store conversion takes its pointer from the argument list, so the arguments stay in
    // step, but writes nothing through it: the variables keep their values and the text around it
    // runs on.
    EXPECT_EQ(fmt("ab%ncd%hnef%lngh", &i, &h, &l), "abcdefgh");
    EXPECT_EQ(i, 12345);
    EXPECT_EQ(h, 123);
    EXPECT_EQ(l, 1234567);
    EXPECT_EQ(fmt("%2$s%1$n", &i, "x"), "x");
    EXPECT_EQ(i, 12345);
}

TEST(KvFmt, SnprintfCutsAndReportsTheNeededSize)
{
    char buf[16] = "zzzzzzzzzzzzzzz";
    int needed = 0;
    // A size of 4 leaves room for three characters and the terminating NUL. The size reported is
    // that of the whole text with its NUL, 6 + 1, and the next call shows that exactly this size
    // is enough.
    EXPECT_EQ(kvSnprintfNeed(buf, 4, &needed, "%s", "abcdef"), -1);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(needed, 7);
    EXPECT_EQ(kvSnprintfNeed(buf, 7, &needed, "%s", "abcdef"), 0);
    EXPECT_STREQ(buf, "abcdef");
    EXPECT_EQ(kvSnprintf(buf, 1, "%d", 5), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(kvSnprintf(buf, 5, "%2$s%1$s", "aaa", "bbb"), -1);
    EXPECT_STREQ(buf, "bbba");
    // The text is six columns and a percent sign, so it needs 8 bytes; with 7 the percent sign is
    // cut.
    EXPECT_EQ(kvSnprintf(buf, 7, "%6d%%", 1), -1);
    EXPECT_STREQ(buf, "     1");

    EXPECT_EQ(kvSnprintf(nullptr, 4, "x"), -1);
    EXPECT_EQ(kvSnprintf(buf, 0, "x"), -1);
    EXPECT_EQ(kvSnprintf(buf, -3, "x"), -1);
    EXPECT_EQ(kvSnprintf(buf, 4, nullptr), -1);
    // The buffer held five blanks and a 1 before these refused calls, so the empty string shows
    // that the old text is not left behind for a caller who ignores the return value.
    EXPECT_STREQ(buf, "");
}

TEST(KvFmt, SprintfGrowsAndMayFormatItsOwnResult)
{
    std::string big(3000, 'q');
    EXPECT_EQ(fmt("<%s>", big.c_str()), "<" + big + ">");
    // The inner result is an argument of the outer call, so the outer call must not overwrite that
    // text while still reading it.
    EXPECT_EQ(std::string(kvSprintf("%s!", kvSprintf("x%d", 1))), "x1!");
    // Here the earlier result is the format itself: the inner call turns "%%d-%s" into "%d-y",
    // which then formats 5.
    EXPECT_EQ(std::string(kvSprintf(kvSprintf("%%d-%s", "y"), 5)), "5-y");
    EXPECT_EQ(kvSprintf(nullptr), nullptr);
}

TEST(KvFmt, ARememberedFormatIsFoundByItsTextNotItsAddress)
{
    // The array keeps one address while its text changes, so a lookup by address would reuse the
    // wrong conversions. The longer first text leaves "%2$s" behind the NUL of "%d-%s", which
    // would show if reading ran past the end.
    char format[32] = "%d-%s|%2$s";
    std::strcpy(format, "%d-%s");
    EXPECT_EQ(fmt(format, 1, "a"), "1-a");
    EXPECT_EQ(fmt(format, 2, "b"), "2-b");
    std::strcpy(format, "%s+%d");
    EXPECT_EQ(fmt(format, "c", 3), "c+3");
    std::strcpy(format, "%2$s/%1$d");
    EXPECT_EQ(fmt(format, 4, "d"), "d/4");
    EXPECT_EQ(fmt(format, 5, "e"), "e/5");
    // Asked twice, because the second call must raise the error again and not take the remembered
    // format for a valid one.
    std::strcpy(format, "%#d");
    EXPECT_NE(fmtError(format, 1), "");
    EXPECT_NE(fmtError(format, 1), "") << "an invalid format stays invalid";
}

TEST(KvFmt, HugeWidthsAreCappedStringPrecisionIsNot)
{
    EXPECT_EQ(fmt("%999999999d", 1).size(), 4096u);
    EXPECT_EQ(fmt("%*s", INT_MAX, "x").size(), 4096u);
    // The capped precision gives 4096 decimals, and the "1." in front brings the length to 4098.
    EXPECT_EQ(fmt("%.99999f", 1.0).size(), 4098u);
    EXPECT_EQ(fmt("%999999999Ld", 1LL).size(), 4096u);
    // Longer than the 4096 cap on numbers and widths, so a cap applied to string precision would
    // shorten it.
    std::string longText(5000, 'w');
    EXPECT_EQ(fmt("%.5000s", longText.c_str()), longText);
}

TEST(KvFmtDeath, UncaughtInvalidFormatEndsTheProcess)
{
    // In this style the child runs the test again from its beginning, so the message setup on the
    // next line takes place there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    kvtest::LibMessagesOnTdir messages;
    // The expected text is a regular expression, hence the escaped parentheses and full stop. With
    // no kvErrProtect around the call, the error must end the process with status 3, after its
    // message and the closing line.
    EXPECT_EXIT(kvSprintf("%y"), testing::ExitedWithCode(3),
                "kvlib-E-1600: in call to routine kvSprintf\\(\\): Invalid format string `%y'\\.\n"
                "Abnormal program termination");
}

} // namespace
