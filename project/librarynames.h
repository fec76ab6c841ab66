#pragma once
// What one library directory holds for name resolution: the names of the files in its "sym"
// and "sch" subdirectories, or, for a Megafile library, only whether sym.lib and sch.lib
// are there (their contents cannot be listed). Read once, shared by every index that uses
// the directory. Reading never follows more than the one level it lists, so a link that
// loops ends as a fault; what could not be read is recorded, never guessed.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/usermessage.h"
#include "project/librarytype.h"
#include "project/nameset.h"

// The two kinds of name the schematic editor looks up.
enum class NameKind { Symbol = 0, Schematic = 1 };
inline constexpr int kNameKinds = 2;
// "sym" or "sch": the subdirectory, and the word of the command line and the bus.
const char *NameKindWord(NameKind kind);
// The kind of a word ("sym", "sch"); false for another word.
bool NameKindFromWord(const std::string &word, NameKind &kind);

// How a library directory could be read.
enum class LibraryReadState {
    Listed,      // a directory library whose subdirectories were read
    Megafile,    // a Megafile library: opaque, see LibraryNames::opaque
    Missing,     // the directory (or both Megafile files) does not exist
    Unreadable,  // the directory, or one of its subdirectories, could not be read
    NotSearched  // a type the editor does not search by name
};

// One thing that could not be read: a directory or an entry in it, with the system's
// error number.
struct LibraryReadFault {
    std::string path;
    int error = 0;
};

struct LibraryNames {
    std::string directory; // absolute, as read
    LibraryType type = LibReadonly;
    LibraryReadState state = LibraryReadState::Missing;
    std::array<NameSet, kNameKinds> names;
    // A Megafile library that has sym.lib (sch.lib) may hold any symbol (schematic).
    std::array<bool, kNameKinds> opaque{false, false};
    // The first kMaxRecordedFaults faults; faultCount counts them all.
    std::vector<LibraryReadFault> faults;
    long faultCount = 0;
    // A subdirectory with more than kMaxNamesPerDirectory names keeps the first of them.
    bool truncated = false;

    static constexpr int kMaxRecordedFaults = 32;
    static constexpr int kMaxNamesPerDirectory = 4'000'000;
    static constexpr std::size_t kMaxNameBytesPerDirectory = std::size_t{1} << 30;
};

// Asked now and then while a large directory is read; false stops the reading (the result
// is then incomplete and must be dropped).
using ReadProceed = std::function<bool()>;

// Reads the directory as a library of this type. Readonly, Writeable and Primary are
// directory libraries; Megafile is opaque; other codes are not searched. None when proceed
// stopped the reading.
std::optional<LibraryNames> ReadLibraryNames(const std::string &directory, LibraryType type, const ReadProceed &proceed = {});

// Whether a library of this type is listed by name (directory libraries) or opaque.
bool IsDirectoryLibrary(LibraryType type);

// The directory a library path names: a relative path counts from the primary directory
// (the editor's working directory), a relative primary directory from the current one.
std::string LibraryDirectory(const std::string &primaryDirectory, const std::string &path);
std::string AbsolutePrimaryDirectory(const std::string &primaryDirectory);

// "<path> could not be read: <the system's reason>".
UserMessage ReadFaultMessage(const LibraryReadFault &fault);
inline constexpr MessageId kReadFaultFormat{"Project", QT_TRANSLATE_NOOP("Project", "%s could not be read: %s")};
