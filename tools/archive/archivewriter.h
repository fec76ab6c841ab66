#pragma once
// Writing a project archive with libarchive: a compressed tar (.tar.gz, .tgz) or a zip
// (.zip), chosen by the archive's file name. Inside it:
//
//   manifest.txt                 what the archive holds and where it came from (below)
//   project/...                  the primary directory's tree, paths relative to it
//                                (plotvane.ini and plotvane.bak among them)
//   projectfile/<name>.kpj       the project file, when it lies outside the primary directory
//   libraries/<n>-<name>/...     library n of the search list (--with-libraries)
//
// manifest.txt is UTF-8 text, one tab-separated record a line:
//   Korvalent project archive	1
//   ProjectFile	<absolute path>	<name in the archive>
//   PrimaryDirectory	<absolute path>	project
//   Library	<n>	<type letter>	<path>	<alias>	<name in the archive, or - when not stored>
//   Unreadable	<absolute path>	<name it would have had>	<reason>
// with one Library line per library of the search list, in search order from 1, and one
// Unreadable line per directory left out because it could not be read (only when asked
// to skip those). In every field a backslash, tab, line feed and carriage return are
// written as \\, \t, \n and \r, so that each record stays on its line.
//
// Symbolic links are stored as links, never followed; other special files are left out
// (and said). A directory in a stored tree that cannot be read fails the run with its
// path and reason, unless the options say to skip such directories: then each is left
// out, said and listed. The archive is written to a temporary file beside it and renamed into place
// only when complete, so a failed or cancelled run leaves nothing; an archive inside a
// directory being archived is refused. Such temporary files that earlier runs left when
// they were killed (".NAME.XXXXXX", ours, untouched for a minute) are removed first. A
// replaced archive keeps its mode.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/atomicfile.h"
#include "tools/archive/archiveproject.h"

struct ArchiveOptions {
    std::string output;
    bool withLibraries = false;
    // Leave out (and list) a directory below a stored tree's top that cannot be read,
    // instead of failing.
    bool skipUnreadableDirectories = false;
};

// Reported as each entry (files and links; directories are not counted) starts and after
// each block of a file: the bytes go with the work, the entries are the second measure.
struct ArchiveProgress {
    size_t index = 0; // the entry being stored, from 1
    size_t total = 0;
    std::uint64_t bytesDone = 0; // of the files' (and the manifest's) contents
    std::uint64_t bytesTotal = 0;
    std::string name; // in the archive
};

// A directory left out because it could not be read.
struct UnreadableDirectory {
    std::string path; // on disk
    std::string name; // the name it would have had in the archive
    std::string reason;
};

// What a run left out on request (empty unless skipUnreadableDirectories).
struct ArchiveReport {
    std::vector<UnreadableDirectory> skipped;
    // When the run failed: the reason by identity (error holds its English), for a window
    // that shows it in the user's language.
    std::optional<Reason> failure;
};

// Why an archive is not begun.
inline constexpr MessageId kArchiveBadName{
    "Archive", QT_TRANSLATE_NOOP("Archive", "the archive's name must end in .tar.gz, .tgz or .zip: %s")};
inline constexpr MessageId kArchivePrimaryNotDirectory{
    "Archive", QT_TRANSLATE_NOOP("Archive", "the primary directory %s is not a directory")};
inline constexpr MessageId kArchiveInsideStored{
    "Archive",
    QT_TRANSLATE_NOOP("Archive", "the archive %s would be inside %s, which it stores; choose a place outside it")};
// Why a run stopped; the last place is the system's or the archive library's text.
inline constexpr MessageId kArchiveDirectoryUnreadable{"Archive",
                                                       QT_TRANSLATE_NOOP("Archive", "cannot read the directory %s: %s")};
inline constexpr MessageId kArchiveCannotExamine{"Archive", QT_TRANSLATE_NOOP("Archive", "cannot examine %s: %s")};
inline constexpr MessageId kArchiveCannotRead{"Archive", QT_TRANSLATE_NOOP("Archive", "cannot read %s: %s")};
inline constexpr MessageId kArchiveReadNotRegular{"Archive",
                                                  QT_TRANSLATE_NOOP("Archive", "cannot read %s: not a regular file")};
inline constexpr MessageId kArchiveLinkUnreadable{"Archive", QT_TRANSLATE_NOOP("Archive", "cannot read the link %s: %s")};
inline constexpr MessageId kArchiveCannotStore{"Archive", QT_TRANSLATE_NOOP("Archive", "cannot store %s: %s")};
inline constexpr MessageId kArchiveCannotStart{"Archive", QT_TRANSLATE_NOOP("Archive", "cannot start the archive: %s")};
inline constexpr MessageId kArchiveCannotFinish{"Archive", QT_TRANSLATE_NOOP("Archive", "cannot finish the archive: %s")};
// The archive library's text when it gives none.
inline constexpr MessageId kArchiveUnknownError{"Archive", QT_TRANSLATE_NOOP("Archive", "unknown error")};

enum class ArchiveResult { Written, Cancelled, Failed };

using ArchiveProgressFn = std::function<void(const ArchiveProgress &)>;
// Something left out or worth telling (a special file, a missing library directory).
using ArchiveNoteFn = std::function<void(const std::string &)>;

// cancel (optional) is looked at between entries and between blocks of a file.
ArchiveResult WriteProjectArchive(const ArchiveProject &project, const ArchiveOptions &options,
                                  const ArchiveProgressFn &progress, const ArchiveNoteFn &note,
                                  const std::atomic<bool> *cancel, std::string &error,
                                  ArchiveReport *report = nullptr);

// Whether the name is one the archiver can write (.tar.gz, .tgz, .zip).
bool IsArchiveName(const std::string &path);
