// The Command program's text split into an argument vector as a shell splits a simple
// command, with nothing expanded and nothing run.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/core/commandwords.h"

namespace {

using Words = std::vector<std::string>;

struct Case {
    const char *text;
    std::optional<Words> words;
};

const Case kCases[] = {
    {"", Words{}},
    {"  \t ", Words{}},
    {" /bin/prog a  b\t c ", Words{"/bin/prog", "a", "b", "c"}},
    {"\"/opt/My Tools/run\" \"two words\"", Words{"/opt/My Tools/run", "two words"}},
    {"prog 'it''s' 'a \"b\" c'", Words{"prog", "its", "a \"b\" c"}},
    {"prog \"a \\\"q\\\" \\$HOME \\n\"", Words{"prog", "a \"q\" $HOME \\n"}},
    {"prog a\\ b \\'c", Words{"prog", "a b", "'c"}},
    {"prog \"\" ''", Words{"prog", "", ""}},
    {"prog x\"y z\"w", Words{"prog", "xy zw"}},
    // Nothing a shell would act on is special here.
    {"prog $HOME ~ *.kpj ; rm -rf / | cat `id` $(id) > out", Words{"prog", "$HOME", "~", "*.kpj", ";", "rm", "-rf",
                                                                   "/", "|", "cat", "`id`", "$(id)", ">", "out"}},
    {"prog \"open", std::nullopt},
    {"prog 'open", std::nullopt},
    {"prog trailing\\", std::nullopt},
};

} // namespace

TEST(CommandWords, SplitAsAShellSplitsASimpleCommand)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitCommandWords(c.text), c.words);
    }
}
