#include "project/librarydisktests.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace {

// Below this many libraries a thread costs more than it saves.
constexpr std::size_t kParallelFrom = 256;
// Taken at a time by a tester, so that the testers seldom meet at the counter.
constexpr std::size_t kBlock = 64;
constexpr unsigned kMostHelpers = 7;

} // namespace

std::vector<LibraryAbsence> TestLibrariesOnDisk(const std::vector<LibraryToTest> &libraries)
{
    std::vector<LibraryAbsence> results(libraries.size(), LibraryAbsence::Present);
    std::atomic<std::size_t> next{0};
    const auto test = [&libraries, &results, &next] {
        for (std::size_t start = next.fetch_add(kBlock); start < libraries.size(); start = next.fetch_add(kBlock)) {
            const std::size_t end = std::min(start + kBlock, libraries.size());
            for (std::size_t i = start; i < end; ++i)
                results[i] = TestLibraryOnDisk(libraries[i].type, *libraries[i].path);
        }
    };
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = libraries.size() < kParallelFrom
                                   ? 0
                                   : std::min<std::size_t>({kMostHelpers, processors - 1, libraries.size() / kBlock});
    std::vector<std::thread> helpers;
    helpers.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        try {
            helpers.emplace_back(test);
        } catch (const std::system_error &) {
            break; // the threads there are (this one at least) test the rest
        }
    }
    test();
    for (std::thread &helper : helpers)
        helper.join();
    return results;
}
