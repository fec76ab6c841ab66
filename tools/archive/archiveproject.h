#pragma once
// The project the archiver stores: its project file, its primary directory and its library
// search list, read from the project file given or from the suite's active project.

#include <string>
#include <vector>

#include "project/kpjfile.h"

struct ArchiveProject {
    std::string projectFile;      // absolute
    std::string primaryDirectory; // absolute
    std::vector<KpjEntry> libraries; // in search order
};

// projectFile empty: the suite's active project (the office record). False with the reason
// in error when there is none or the file cannot be read.
bool LoadArchiveProject(const std::string &projectFile, ArchiveProject &project, std::string &error);
