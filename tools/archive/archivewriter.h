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
// with one Library line per library of the search list, in search order from 1.
//
// Symbolic links are stored as links, never followed; other special files are left out
// (and said). The archive is written to a temporary file beside it and renamed into place
// only when complete, so a failed or cancelled run leaves nothing; an archive inside a
// directory being archived is refused.

#include <atomic>
#include <functional>
#include <string>

#include "tools/archive/archiveproject.h"

struct ArchiveOptions {
    std::string output;
    bool withLibraries = false;
};

// One entry about to be stored (files and links; directories are not counted).
struct ArchiveProgress {
    size_t index = 0; // from 1
    size_t total = 0;
    std::string name; // in the archive
};

enum class ArchiveResult { Written, Cancelled, Failed };

using ArchiveProgressFn = std::function<void(const ArchiveProgress &)>;
// Something left out or worth telling (a special file, a missing library directory).
using ArchiveNoteFn = std::function<void(const std::string &)>;

// cancel (optional) is looked at between entries and between blocks of a file.
ArchiveResult WriteProjectArchive(const ArchiveProject &project, const ArchiveOptions &options,
                                  const ArchiveProgressFn &progress, const ArchiveNoteFn &note,
                                  const std::atomic<bool> *cancel, std::string &error);

// Whether the name is one the archiver can write (.tar.gz, .tgz, .zip).
bool IsArchiveName(const std::string &path);
