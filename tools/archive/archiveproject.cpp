/*
 * Finds the project to archive and reads what the writer needs from it. An empty name falls back
 * to the suite's active project; the file is then read whole within a size limit, parsed, and its
 * primary directory made absolute. The overload with a Reason does the work, and the one with a
 * string only puts that reason into English.
 */
#include "tools/archive/archiveproject.h"

#include <filesystem>

#include "framework/core/documentfile.h"
#include "framework/core/filepaths.h"
#include "framework/core/wholefile.h"
#include "suite/ctarnwickoffice.h"

namespace fs = std::filesystem;

// Fills project only after the last check, so a refused call leaves it as it was. Each return of
// false sets reason, which the other overload dereferences untested.
bool LoadArchiveProject(const std::string &projectFile, ArchiveProject &project, std::optional<Reason> &reason)
{
    reason.reset();
    std::string file = projectFile;
    if (file.empty()) {
        CTarnwickOffice office;
        const char *active = office.GetActiveProject();
        if (active == nullptr || *active == '\0') {
            reason = Reason{kArchiveNoActiveProject, {CTarnwickOffice::RecordPath()}};
            return false;
        }
        file = active;
    }
    file = AbsoluteFileName(file);
    WholeFile whole;
    WholeFileOptions options;
    options.maxBytes = kDocumentFileMaxBytes;
    std::optional<FileReadReason> unread;
    if (!ReadWholeFile(file, options, whole, unread)) {
        reason = Reason::Because(kArchiveProjectNotRead, {file}, *unread);
        return false;
    }
    KpjProject read;
    std::optional<Reason> refused;
    if (!KpjRead(whole.bytes, read, refused)) {
        reason = Reason::Because(kArchiveProjectNotValid, {file}, *refused);
        return false;
    }
    if (read.primaryDirectory.empty()) {
        reason = Reason{kArchiveNoPrimaryDirectory, {file}};
        return false;
    }
    project.projectFile = file;
    // A relative directory is taken from the project file's own directory, not from the current
    // one.
    project.primaryDirectory = AbsoluteFileName(read.primaryDirectory, DirectoryOf(file));
    // "/work/app//" becomes "/work/app", while "/" keeps its one slash.
    // CArchiveWindow::ProposedArchive depends on this: with a slash at the end, QFileInfo would
    // give the directory itself as the parent.
    while (project.primaryDirectory.size() > 1 && project.primaryDirectory.back() == '/')
        project.primaryDirectory.pop_back();
    project.libraries = std::move(read.entries);
    return true;
}

bool LoadArchiveProject(const std::string &projectFile, ArchiveProject &project, std::string &error)
{
    std::optional<Reason> reason;
    if (LoadArchiveProject(projectFile, project, reason))
        return true;
    error = reason->English();
    return false;
}
