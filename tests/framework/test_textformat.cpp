// Filling in message formats: the places in order, and what fills them taken as it is.

#include <gtest/gtest.h>

#include "framework/core/textformat.h"

TEST(TextFormat, FillsThePlacesLeftmostFirst)
{
    struct Case {
        const char *pattern;
        std::initializer_list<std::string_view> args;
        const char *expected;
    };
    const Case cases[] = {
        {"The project file %s is empty", {"/p/a.kpj"}, "The project file /p/a.kpj is empty"},
        {"Unable to open the project file %s: %s.", {"/p/a.kpj", "Permission denied"},
         "Unable to open the project file /p/a.kpj: Permission denied."},
        // A "%s" inside an argument is not a place: the reason lands after the path.
        {"%s: %s.", {"/odd/%s", "gone"}, "/odd/%s: gone."},
        {"no places", {"x"}, "no places"},
        {"%s and %s", {"one"}, "one and %s"},
        {"%s", {""}, ""},
        {"100%", {"x"}, "100%"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatText(c.pattern, c.args), c.expected) << c.pattern;
}
