/*
 * Plans the move of missing libraries to a new prefix without changing the entries.
 * ReplacePathPrefix works on text alone; PlanRelocation then tests the old and the new path and
 * compares the new one with the other entries. Entries are taken in list order, so an earlier
 * change can make a later one a duplicate.
 */
#include "project/libraryrelocation.h"

#include <kvlib/kvresult.h>

namespace {

std::string WithoutTrailingSlash(std::string path)
{
    // A lone "/" is kept, since it names the root.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

std::optional<std::string> ReplacePathPrefix(const std::string &path, const std::string &oldPrefix,
                                             const std::string &newPrefix)
{
    const std::string from = WithoutTrailingSlash(oldPrefix);
    const std::string to = WithoutTrailingSlash(newPrefix);
    if (from.empty() || path.size() < from.size() || !SameTextIgnoringCase(path.substr(0, from.size()), from))
        return std::nullopt;
    // The rest starts at a component: after the prefix there is '/' or nothing, or the
    // prefix is the root itself.
    std::string rest = path.substr(from.size());
    // The root's slash was cut off with the prefix: "/lib" leaves "lib", which becomes "/lib"
    // again. For other prefixes a rest such as "b", from "/mnt/ab" under "/mnt/a", is refused.
    if (from == "/")
        rest = "/" + rest;
    else if (!rest.empty() && rest.front() != '/')
        return std::nullopt;
    if (to == "/")
        return rest.empty() ? "/" : rest;
    return to + rest;
}

RelocationPlan PlanRelocation(const std::vector<KpjEntry> &entries, const std::string &oldPrefix,
                              const std::string &newPrefix, const LibraryDiskTest &diskTest)
{
    const auto test = [&](LibraryType type, const std::string &path) {
        return diskTest ? diskTest(type, path) : TestLibraryOnDisk(type, path);
    };
    // The paths as they will be, so that two entries relocated onto one library are seen.
    std::vector<std::string> paths;
    for (const KpjEntry &entry : entries)
        paths.push_back(entry.path);

    RelocationPlan plan;
    for (size_t i = 0; i < entries.size(); ++i) {
        const KpjEntry &entry = entries[i];
        const auto to = ReplacePathPrefix(entry.path, oldPrefix, newPrefix);
        // The text checks come first, so the disk is asked only about entries the prefix would
        // really change.
        if (!to || *to == entry.path || test(entry.type, entry.path) == LibraryAbsence::Present)
            continue;
        const int index = static_cast<int>(i);
        if (to->size() > static_cast<size_t>(kvPathMax)) {
            plan.leftAlone.push_back({index, *to, LibraryLeftAlone::TooLong});
            continue;
        }
        if (test(entry.type, *to) != LibraryAbsence::Present) {
            plan.leftAlone.push_back({index, *to, LibraryLeftAlone::StaysMissing});
            continue;
        }
        int duplicate = -1;
        // paths holds the new path of entries already moved. If "/old/lib" and "/OLD/lib" share
        // type and alias and both move to "/new/lib", the first is changed and the second reported
        // as its duplicate. A different type is no duplicate here.
        for (size_t j = 0; j < entries.size() && duplicate < 0; ++j)
            if (j != i && entries[j].type == entry.type && SameLibrary(paths[j], entries[j].alias, *to, entry.alias))
                duplicate = static_cast<int>(j);
        if (duplicate >= 0) {
            plan.leftAlone.push_back({index, *to, LibraryLeftAlone::Duplicate, duplicate});
            continue;
        }
        paths[i] = *to;
        plan.changes.push_back({index, entry.path, *to});
    }
    return plan;
}
