#pragma once
// Migrating the projects of the suite's earlier releases. Such a project was a directory
// with a plotvane.ini, and a list file (project.lst) named them all: its first line is the
// 0-based number of the current project among the entries below it; every other line whose
// first blank- or tab-separated word is neither empty nor begins with '|' is an entry, that
// word its project directory (the rest of the line is ignored).
//
// Each entry the user agrees to becomes a project file in its directory, named after the
// directory, with the libraries of its plotvane.ini; the old current project, when it was
// migrated, becomes the document and the suite's active project.

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/usermessage.h"

class CQuondelDoc;

struct ProjectList {
    long current = 0;                     // the first line's number
    std::vector<std::string> directories; // the entries in file order
};

// The entries of a list's text (lines end with LF or CR LF and may be of any length).
ProjectList ParseProjectList(std::string_view text);

// The project name of a directory: the part after its last '/' (a trailing '/' ignored);
// "project" when the directory has no '/' or nothing follows it.
std::string ProjectNameOf(const std::string &directory);
// The project file an entry becomes: <directory>/<name>.kpj; "" when it would be longer
// than a path may be.
std::string ProjectFileOf(const std::string &directory);
// The question asked for each entry (kMigrationQuestion with the entry's directory and
// project file).
UserMessage MigrationQuestion(const std::string &directory, const std::string &projectFile);

struct MigratedEntry {
    std::string directory;   // absolute (a relative entry is taken from the current directory)
    std::string projectFile; // "" when it could not be formed
    bool answeredYes = false;
    bool written = false; // the project file was written
};

// An entry's directory and project file as the migration takes them: named by the entry as
// written (a directory without '/' gives project.kpj), both taken from the current directory
// when relative.
MigratedEntry MigrationEntryOf(const std::string &entry);

struct MigrationReport {
    bool listRead = false;
    long current = 0;
    std::vector<MigratedEntry> entries;
    std::string activeProject; // the current project opened at the end, or ""
    bool activeRecorded = false; // and recorded as the suite's active project
};

// Asks for each entry of the list at listPath whether to migrate it and migrates those
// answered Yes (see above). Every question and failure goes through the document's
// ask-the-user service; failures are reported and the migration goes on with the next
// entry. When no current project is opened at the end, the document is put back as it was
// before (its contents, name and modified mark, and the working directory); only when its
// own file is one the migration wrote does it lose its name (and stays modified), so that a
// later save cannot overwrite a migrated project with it.
MigrationReport MigrateProjects(CQuondelDoc &document, const char *listPath);
