#pragma once
// Finding missing libraries again: a project moved to another machine, or a share mounted
// under another name, leaves its libraries' paths pointing nowhere. Under the roots given,
// the directories whose last path components are those of a missing library and that hold
// the same kind of library are proposed for it, best first. The search is bounded (depth,
// number of directories, path length) so that a root over a large or looping tree answers
// in time; what could not be read is reported and the search goes on.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/usermessage.h"
#include "project/librarytype.h"

struct MissingLibrary {
    std::string path;
    LibraryType type = LibReadonly;
};

struct LibraryFinderLimits {
    int maxDepth = 8;                 // directory levels below a root that are read
    std::size_t maxDirectories = 50000; // directories read in all, over every root
    std::size_t maxCandidates = 10;   // proposals kept for one library
    std::size_t maxUnreadable = 100;  // unreadable directories reported (the rest are counted)
    // Asked before each directory is read; false stops the search there. None: to the end.
    std::function<bool()> proceed;
};

struct LibraryCandidate {
    std::string path;
    int matchingComponents = 0; // trailing path components shared with the missing path
};

struct UnreadableSearchDirectory {
    std::string path;
    int errorNumber = 0;
};

struct LibraryFinderResult {
    // For each missing library in the order given: the proposals, the most matching trailing
    // components first, then the shortest path, then by bytes.
    std::vector<std::vector<LibraryCandidate>> candidates;
    std::vector<UnreadableSearchDirectory> unreadable;
    std::size_t moreUnreadable = 0; // unreadable directories past maxUnreadable
    std::size_t directoriesRead = 0;
    bool stoppedAtLimit = false; // maxDirectories was reached or proceed said stop
};

// A directory is proposed for a library when its last component equals the library's last
// component (letter case ignored, as the project's rules compare paths), it is not the
// library's own path, its path holds no control character (a library's path may not), it holds the same kind of library (a Readonly library the sym
// subdirectory, a Writeable one sym or sch, a Megafile one sym.lib or sch.lib), and the
// library's type would find it present there. Primary entries and codes beyond the four
// names are never missing and get no proposals. Links to directories are followed, each
// directory is read once however it is reached (no loop on a link cycle), and the sym and
// sch directories of a library are not searched further.
LibraryFinderResult FindLibraries(const std::vector<MissingLibrary> &missing, const std::vector<std::string> &roots,
                                  const LibraryFinderLimits &limits = {});

// The roots of a ';'-separated list (the form of TDIR and of the vendor variables of
// libs.lst): blanks trimmed, empty pieces skipped, each kept once.
std::vector<std::string> SplitSearchRoots(const std::string &list);

// The roots the user has set for the search: Libraries/SearchRoots in the settings store,
// a ';'-separated list; none when unset.
std::vector<std::string> LibrarySearchRootsSetting();

// What the user is told of a directory the search could not read.
inline constexpr MessageId kUnreadableDirectoryFormat{
    "Project", QT_TRANSLATE_NOOP("Project", "The directory %s could not be read: %s.")};
UserMessage UnreadableDirectoryMessage(const UnreadableSearchDirectory &directory);
