// help-topics: prints every topic a Help button or F1 opens, one a line, for the test that
// reads the help pages in a browser.

#include <cstdio>

#include "tests/support/helptopics.h"

int main()
{
    for (const char *topic : kHelpTopics)
        std::puts(topic);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
