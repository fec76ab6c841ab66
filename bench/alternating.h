// Timing a routine against its baseline in the same rounds: each round runs both, the one
// going first alternating, so that both meet the disk, the page cache and the machine's
// load in the same state. The benchmark's own time (manual time) is the routine's; the
// counters give both medians and their ratio, routine / baseline, which bench/table.py
// reads. For work that takes milliseconds or more: processes, copies, saves.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace alternating {

// One run of either side: its seconds, or a negative number when it failed.
using Run = std::function<double()>;

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Seconds since start.
inline double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// baselineName names the baseline's counter (baselineName + "_ms").
inline void Measure(benchmark::State &state, const Run &routine, const Run &baseline,
                    const std::string &baselineName)
{
    std::vector<double> routineTimes, baselineTimes;
    bool routineFirst = false;
    for (auto _ : state) {
        routineFirst = !routineFirst;
        const double first = routineFirst ? routine() : baseline();
        const double second = routineFirst ? baseline() : routine();
        const double routineSeconds = routineFirst ? first : second;
        const double baselineSeconds = routineFirst ? second : first;
        if (routineSeconds < 0 || baselineSeconds < 0) {
            state.SkipWithError(routineSeconds < 0 ? "the routine failed" : "the baseline failed");
            return;
        }
        routineTimes.push_back(routineSeconds);
        baselineTimes.push_back(baselineSeconds);
        state.SetIterationTime(routineSeconds);
    }
    const double routineMedian = Median(routineTimes);
    const double baselineMedian = Median(baselineTimes);
    state.counters["routine_ms"] = routineMedian * 1e3;
    state.counters[baselineName + "_ms"] = baselineMedian * 1e3;
    state.counters["ratio"] = baselineMedian > 0 ? routineMedian / baselineMedian : 0;
}

} // namespace alternating
