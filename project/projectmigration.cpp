#include "project/projectmigration.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <unistd.h>

#include <kvlib/kvpath.h>

#include "framework/core/filepaths.h"
#include "framework/core/documentfile.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "framework/core/textlines.h"
#include "project/cquondeldoc.h"
#include "project/iquondelhost.h"
#include "project/projectmessages.h"
#include "project/searchorderimport.h"
#include "suite/ctarnwickoffice.h"

namespace {

constexpr std::string_view kBlanks = " \t";

// The first line's number as the C library reads a number: leading blanks and a sign, then
// digits up to the first other character; 0 when there are none, the nearest long when it
// does not fit.
long LeadingNumber(std::string_view line)
{
    const std::string text(line);
    errno = 0;
    return std::strtol(text.c_str(), nullptr, 10);
}

std::string Absolute(const std::string &path)
{
    if (path.empty() || path.front() == '/')
        return path;
    return FullPath(path).value_or(path);
}

// Opens the old current project, makes it the document's file and title, and records it
// as the suite's active project (the later saves of other entries recorded those).
void OpenCurrentProject(CQuondelDoc &document, const std::string &file, const std::string &directory,
                        MigrationReport &report)
{
    // Its save rewrote its plotvane.ini already: a second rewrite would replace the backup
    // of the old search order with a copy of the new one.
    if (!document.OpenProjectFile(file.c_str(), false))
        return;
    document.SetPathName(file);
    document.SetTitle(file);
    report.activeProject = file;
    CTarnwickOffice *office = document.Host().Office();
    if (office == nullptr)
        return;
    report.activeRecorded = office->DefineActiveProject(file.c_str(), directory.c_str());
    if (!report.activeRecorded)
        document.UserPrompt().Show(kSetActiveProjectFailedMessage, PromptIcon::Error);
}

// The document as it was before a migration, put back when the migration opens nothing.
struct DocumentBefore {
    std::string contents; // as its project file would hold it
    std::string pathName;
    std::string title;
    bool modified = false;
    std::string workingDirectory;
};

DocumentBefore Remember(const CQuondelDoc &document)
{
    DocumentBefore before{document.ContentsBytes(), document.GetPathName(), document.GetTitle(), document.IsModified(),
                          {}};
    char cwd[kvPathBufSize];
    if (::getcwd(cwd, sizeof cwd) != nullptr)
        before.workingDirectory = cwd;
    return before;
}

// Puts the document back as it was. Its name is dropped (the contents kept, marked
// modified) when its file is one the migration has just written: the next save would
// overwrite the migrated project.
void Restore(CQuondelDoc &document, const DocumentBefore &before, const MigrationReport &report)
{
    std::optional<Reason> refused;
    if (!document.TakeContents(before.contents, refused)) {
        document.ClearPathName();
        return;
    }
    bool overwritten = false;
    for (const MigratedEntry &entry : report.entries)
        overwritten = overwritten || (entry.written && entry.projectFile == before.pathName);
    if (before.pathName.empty() || overwritten) {
        document.ClearPathName();
    } else {
        document.SetPathName(before.pathName, false);
        document.SetTitle(before.title);
    }
    document.SetModifiedFlag(before.modified || overwritten);
    if (!before.workingDirectory.empty())
        [[maybe_unused]] const int entered = ::chdir(before.workingDirectory.c_str());
    // A linked editor saw the migrated projects: it gets this one back.
    document.PushToEditor();
}

} // namespace

ProjectList ParseProjectList(std::string_view text)
{
    ProjectList list;
    bool first = true;
    ForEachTextLine(text, [&list, &first](std::string_view line) {
        if (first) {
            first = false;
            list.current = LeadingNumber(line);
            return;
        }
        const std::string_view word = TextTokens(line, kBlanks).Next();
        if (!word.empty() && word.front() != '|')
            list.directories.emplace_back(word);
    });
    return list;
}

std::string ProjectNameOf(const std::string &directory)
{
    std::string_view dir = directory;
    while (dir.size() > 1 && dir.back() == '/')
        dir.remove_suffix(1);
    const size_t slash = dir.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == dir.size())
        return "project";
    return std::string(dir.substr(slash + 1));
}

std::string ProjectFileOf(const std::string &directory)
{
    char file[kvPathBufSize];
    if (kvPathMake(file, nullptr, directory.c_str(), ProjectNameOf(directory).c_str(), "kpj") != kvOk)
        return {};
    return file;
}

MigratedEntry MigrationEntryOf(const std::string &entry)
{
    MigratedEntry migrated;
    migrated.directory = Absolute(entry);
    migrated.projectFile = ProjectFileOf(entry);
    if (!migrated.projectFile.empty())
        migrated.projectFile = Absolute(migrated.projectFile);
    return migrated;
}

UserMessage MigrationQuestion(const std::string &directory, const std::string &projectFile)
{
    return UserMessage(kMigrationQuestion, {directory, projectFile});
}

MigrationReport MigrateProjects(CQuondelDoc &document, const char *listPath)
{
    MigrationReport report;
    IUserPrompt &prompt = document.UserPrompt();
    const std::string path = listPath != nullptr ? listPath : "";
    std::string bytes;
    std::string error;
    if (path.empty() || !ReadWholeFile(path, bytes, error)) {
        prompt.Show(UserMessage(kMigrationListUnreadableMessage, {path}), PromptIcon::None);
        return report;
    }
    report.listRead = true;
    const DocumentBefore before = Remember(document);
    const ProjectList list = ParseProjectList(bytes);
    report.current = list.current;

    // All taken from the directory that is current now: each save enters its project's.
    for (const std::string &entry : list.directories)
        report.entries.push_back(MigrationEntryOf(entry));

    std::string currentFile;
    std::string currentDirectory;
    long number = 0;
    for (MigratedEntry &migrated : report.entries) {
        const bool isCurrent = number++ == list.current;
        if (migrated.projectFile.empty()) {
            prompt.Show(UserMessage(kMigrationNameTooLongMessage, {migrated.directory, std::to_string(kvPathMax)}),
                        PromptIcon::Error);
            continue;
        }
        migrated.answeredYes = prompt.Show(MigrationQuestion(migrated.directory, migrated.projectFile),
                                           PromptIcon::Question, PromptButtons::YesNo)
                               == PromptAnswer::Yes;
        if (!migrated.answeredYes)
            continue;
        document.RemoveAllLibraries();
        document.TakePrimaryDirectory(migrated.directory);
        char oldSearchOrder[kvPathBufSize] = "";
        if (kvPathMake(oldSearchOrder, nullptr, migrated.directory.c_str(), "plotvane", "ini") != kvOk) {
            prompt.Show(kSearchOrderUnreadableMessage, PromptIcon::Error);
        } else if (ImportSearchOrder(document, oldSearchOrder)) {
            // The save may write the file and still fail to make it active: what counts
            // here is that the file was written.
            document.OnSaveDocument(migrated.projectFile.c_str());
            migrated.written = !document.IsModified() && document.GetPathName() == migrated.projectFile;
        }
        // Only a project whose file was written can be opened at the end.
        if (isCurrent && migrated.written) {
            currentFile = migrated.projectFile;
            currentDirectory = migrated.directory;
        }
    }
    document.RemoveAllLibraries();
    if (!currentFile.empty())
        OpenCurrentProject(document, currentFile, currentDirectory, report);
    if (report.activeProject.empty())
        Restore(document, before, report);
    document.UpdateAllViews();
    return report;
}
