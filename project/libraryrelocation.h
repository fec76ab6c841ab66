#pragma once
// Moving libraries to where they are now: a path prefix replaced for every library that the
// replacement turns from missing into present, and only for those, so that a share mounted
// under another name is followed without touching the libraries that are still where the
// project says.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "project/kpjfile.h"
#include "project/libraryrules.h"

// path with the leading components oldPrefix replaced by newPrefix, or none when oldPrefix
// is not a prefix of whole components ("/mnt/a" is one of "/mnt/a/lib", not of
// "/mnt/ab"). Letter case is ignored, as the project's rules compare paths; a trailing '/'
// of either prefix does not count.
std::optional<std::string> ReplacePathPrefix(const std::string &path, const std::string &oldPrefix,
                                             const std::string &newPrefix);

struct LibraryRelocation {
    int index;
    std::string from;
    std::string to;
};

// A library under the old prefix that is left as it is, and why.
struct LibraryLeftAlone {
    enum Reason {
        StaysMissing, // the type's test fails at the new path too
        TooLong,      // the new path is longer than a library's path may be
        Duplicate,    // the new path would make the entry the same library as entry `other`
    };
    int index;
    std::string to;
    Reason reason;
    int other = -1;
};

struct RelocationPlan {
    std::vector<LibraryRelocation> changes; // in list order
    std::vector<LibraryLeftAlone> leftAlone;
};

using LibraryDiskTest = std::function<LibraryAbsence(LibraryType, const std::string &)>;

// What replacing oldPrefix by newPrefix does to entries: each missing entry under oldPrefix
// whose new path is present is changed. diskTest: none for TestLibraryOnDisk.
RelocationPlan PlanRelocation(const std::vector<KpjEntry> &entries, const std::string &oldPrefix,
                              const std::string &newPrefix, const LibraryDiskTest &diskTest = {});
