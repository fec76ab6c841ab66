/*
 * Fills one LibraryNames record from a library directory. ReadLibraryNames chooses the route by
 * type: two file tests for a Megafile, an immediate answer for codes that are not listed,
 * otherwise a stat of the directory and one ReadSubdirectory pass per kind. The helpers write
 * names, faults, state and truncation into that same record, and a false from proceed discards it
 * whole. The path functions at the end work on text and the current directory alone.
 */
#include "project/librarynames.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

void RecordFault(LibraryNames &names, std::string path, int error)
{
    // Past 32 faults only the count grows: 40 broken links give a faultCount of 40 and 32 stored
    // paths.
    ++names.faultCount;
    if (names.faults.size() < static_cast<std::size_t>(LibraryNames::kMaxRecordedFaults))
        names.faults.push_back({std::move(path), error});
}

// Whether the entry is a file the editor could open: a regular file, or a link that ends
// at one. A link that dangles or loops is a fault.
bool IsFileEntry(int dirFd, const dirent &entry, LibraryNames &names, const std::string &dirPath)
{
    if (entry.d_type == DT_REG)
        return true;
    // Links must be followed to learn what they end at, and some file systems report DT_UNKNOWN,
    // so both go on to fstatat.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st {};
    // Flag 0 follows links, so st describes the target. The name is resolved against the open
    // directory.
    if (fstatat(dirFd, entry.d_name, &st, 0) != 0) {
        RecordFault(names, dirPath + "/" + entry.d_name, errno);
        return false;
    }
    // A link to a directory is no fault, it just gives no name.
    return S_ISREG(st.st_mode);
}

// Reads one subdirectory's file names; false when stopped.
bool ReadSubdirectory(LibraryNames &names, NameKind kind, const ReadProceed &proceed)
{
    const std::string path = names.directory + "/" + NameKindWord(kind);
    std::unique_ptr<DIR, DirCloser> dir(opendir(path.c_str()));
    NameSet &set = names.names[static_cast<int>(kind)];
    if (!dir) {
        // An absent sym or sch is normal and leaves an empty set. Another error marks the library
        // Unreadable, yet true is returned so that the other kind is still read.
        if (errno != ENOENT && errno != ENOTDIR) {
            RecordFault(names, path, errno);
            names.state = LibraryReadState::Unreadable;
        }
        set.Finish();
        return true;
    }
    // The descriptor belongs to dir and is closed with it, so it must not be closed here.
    const int fd = dirfd(dir.get());
    long seen = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared on each turn because IsFileEntry may have set it.
        errno = 0;
        const dirent *entry = readdir(dir.get());
        if (!entry) {
            if (errno != 0) {
                RecordFault(names, path, errno);
                names.state = LibraryReadState::Unreadable;
            }
            break;
        }
        // Asked once per 16384 entries, skipped ones included. Returning without Finish is fine
        // since the caller drops the record.
        if ((++seen & 0x3fff) == 0 && proceed && !proceed())
            return false;
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (!IsFileEntry(fd, *entry, names, path))
            continue;
        const std::string_view view(name);
        // The extra byte is the NUL that Add appends. The byte limit also keeps the offsets within
        // NameSet's 32 bits.
        if (set.Count() >= LibraryNames::kMaxNamesPerDirectory
            || set.NameBytes() + view.size() + 1 > LibraryNames::kMaxNameBytesPerDirectory) {
            names.truncated = true;
            break;
        }
        set.Add(view);
    }
    set.Finish();
    return true;
}

bool IsRegularFile(const std::string &path)
{
    // A link to a regular file counts. A failing stat reads as absent and records no fault.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

const char *NameKindWord(NameKind kind)
{
    return kind == NameKind::Symbol ? "sym" : "sch";
}

bool NameKindFromWord(const std::string &word, NameKind &kind)
{
    if (word == "sym")
        kind = NameKind::Symbol;
    else if (word == "sch")
        kind = NameKind::Schematic;
    else
        return false;
    return true;
}

bool IsDirectoryLibrary(LibraryType type)
{
    return type == LibReadonly || type == LibWriteable || type == LibPrimary;
}

std::optional<LibraryNames> ReadLibraryNames(const std::string &directory, LibraryType type, const ReadProceed &proceed)
{
    LibraryNames names;
    names.directory = directory;
    names.type = type;
    // Gives the early returns below finished, empty sets; ReadSubdirectory finishes them again
    // after adding names.
    for (NameSet &set : names.names)
        set.Finish();
    if (type == LibMegafile) {
        names.opaque[0] = IsRegularFile(directory + "/sym.lib");
        names.opaque[1] = IsRegularFile(directory + "/sch.lib");
        names.state = (names.opaque[0] || names.opaque[1]) ? LibraryReadState::Megafile : LibraryReadState::Missing;
        return names;
    }
    if (!IsDirectoryLibrary(type)) {
        names.state = LibraryReadState::NotSearched;
        return names;
    }
    struct stat st {};
    if (stat(directory.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            names.state = LibraryReadState::Missing;
        } else {
            RecordFault(names, directory, error);
            names.state = LibraryReadState::Unreadable;
        }
        return names;
    }
    if (!S_ISDIR(st.st_mode)) {
        names.state = LibraryReadState::Missing;
        return names;
    }
    // Set before the passes, because ReadSubdirectory may change it to Unreadable.
    names.state = LibraryReadState::Listed;
    for (int kind = 0; kind < kNameKinds; ++kind)
        if (!ReadSubdirectory(names, static_cast<NameKind>(kind), proceed))
            return std::nullopt;
    return names;
}

std::string AbsolutePrimaryDirectory(const std::string &primaryDirectory)
{
    if (!primaryDirectory.empty() && primaryDirectory[0] == '/')
        return primaryDirectory;
    char cwd[PATH_MAX];
    std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
    if (primaryDirectory.empty() || primaryDirectory == ".")
        return base;
    return base + "/" + primaryDirectory;
}

std::string LibraryDirectory(const std::string &primaryDirectory, const std::string &path)
{
    if (!path.empty() && path[0] == '/')
        return path;
    // With the current directory /home/u, primary directory "proj" and path "lib" this leads to
    // /home/u/proj/lib.
    const std::string base = AbsolutePrimaryDirectory(primaryDirectory);
    if (path.empty() || path == ".")
        return base;
    return base + "/" + path;
}

UserMessage ReadFaultMessage(const LibraryReadFault &fault)
{
    return UserMessage(kReadFaultFormat, {fault.path, std::strerror(fault.error)});
}
