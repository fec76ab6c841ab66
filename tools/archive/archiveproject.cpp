#include "tools/archive/archiveproject.h"

#include <filesystem>

#include "framework/core/documentfile.h"
#include "framework/core/filepaths.h"
#include "suite/ctarnwickoffice.h"

namespace fs = std::filesystem;

bool LoadArchiveProject(const std::string &projectFile, ArchiveProject &project, std::string &error)
{
    std::string file = projectFile;
    if (file.empty()) {
        CTarnwickOffice office;
        const char *active = office.GetActiveProject();
        if (active == nullptr || *active == '\0') {
            error = "the suite has no active project (" + CTarnwickOffice::RecordPath() + "); name one with --project";
            return false;
        }
        file = active;
    }
    file = AbsoluteFileName(file);
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(file, bytes, reason)) {
        error = "cannot read the project file " + file + ": " + reason;
        return false;
    }
    KpjProject read;
    if (!KpjRead(bytes, read, reason)) {
        error = "the project file " + file + " is not valid: " + reason;
        return false;
    }
    if (read.primaryDirectory.empty()) {
        error = "the project file " + file + " names no primary directory";
        return false;
    }
    project.projectFile = file;
    project.primaryDirectory = AbsoluteFileName(read.primaryDirectory, DirectoryOf(file));
    while (project.primaryDirectory.size() > 1 && project.primaryDirectory.back() == '/')
        project.primaryDirectory.pop_back();
    project.libraries = std::move(read.entries);
    return true;
}
