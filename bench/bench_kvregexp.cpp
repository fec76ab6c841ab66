// kvRegexec of the formatter's conversion grammar, against the platform's POSIX regexec of
// the same extended expression, over the same conversion texts; both fill their groups.
#include <kvlib/kvregexp.h>

#include <benchmark/benchmark.h>

#include <regex.h>

namespace {

constexpr const char *kGrammar =
    "^%(([1-9][0-9]?)\\$)?([-+ #0]*)?([0-9]*|\\*|\\*[1-9][0-9]?\\$)?"
    "(\\.([0-9]*|\\*|\\*[1-9][0-9]?\\$))?([hlL]?[diouxX]|[hl]?n|l?[eEfgG]|[csp])";

const char *const kTexts[] = {"%d", "%-20s: rest", "%2$*3$.*1$Lx tail", "%#08.3lg", "%s-%c-%d: ",
                              "%7ld (%2d%%) "};

void BM_KvRegexec(benchmark::State &state)
{
    kvRegexpT *re = kvRegcomp(kGrammar);
    const char *positions[20];
    for (auto _ : state)
        for (const char *text : kTexts)
            benchmark::DoNotOptimize(kvRegexec(re, positions, text));
    kvRegfree(re);
}
BENCHMARK(BM_KvRegexec);

void BM_PosixRegexec(benchmark::State &state)
{
    regex_t re;
    if (regcomp(&re, kGrammar, REG_EXTENDED) != 0) {
        state.SkipWithError("regcomp failed");
        return;
    }
    regmatch_t groups[8];
    for (auto _ : state)
        for (const char *text : kTexts)
            benchmark::DoNotOptimize(regexec(&re, text, 8, groups, 0));
    regfree(&re);
}
BENCHMARK(BM_PosixRegexec);

} // namespace

BENCHMARK_MAIN();
