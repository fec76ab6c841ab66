#pragma once
// The project the archiver stores: its project file, its primary directory and its library
// search list, read from the project file given or from the suite's active project.

#include <optional>
#include <string>
#include <vector>

#include "framework/core/reason.h"
#include "project/kpjfile.h"

struct ArchiveProject {
    std::string projectFile;      // absolute
    std::string primaryDirectory; // absolute
    std::vector<KpjEntry> libraries; // in search order
};

// Why the project cannot be archived.
inline constexpr MessageId kArchiveNoActiveProject{
    "Archive", QT_TRANSLATE_NOOP("Archive", "the suite has no active project (%s); name one with --project")};
inline constexpr MessageId kArchiveProjectNotRead{"Archive",
                                                  QT_TRANSLATE_NOOP("Archive", "cannot read the project file %s: %s")};
inline constexpr MessageId kArchiveProjectNotValid{
    "Archive", QT_TRANSLATE_NOOP("Archive", "the project file %s is not valid: %s")};
inline constexpr MessageId kArchiveNoPrimaryDirectory{
    "Archive", QT_TRANSLATE_NOOP("Archive", "the project file %s names no primary directory")};

// projectFile empty: the suite's active project (the office record). False with the reason
// when there is none or the file cannot be read.
bool LoadArchiveProject(const std::string &projectFile, ArchiveProject &project, std::optional<Reason> &reason);
// The same with the reason in English, for the command line.
bool LoadArchiveProject(const std::string &projectFile, ArchiveProject &project, std::string &error);
