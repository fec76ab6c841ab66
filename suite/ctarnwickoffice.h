#pragma once
// The suite's office library as this program uses it: the record of the suite's active
// project, kept in $XDG_CONFIG_HOME/Korvalent/office.ini (section [ActiveProject], keys
// ProjectFile and PrimaryDirectory) so that later runs and the suite's other tools read it.

#include <string>

#include "framework/core/filelock.h"
#include "framework/core/unchangedfile.h"

class CTarnwickOffice {
public:
    CTarnwickOffice();
    virtual ~CTarnwickOffice();
    CTarnwickOffice(const CTarnwickOffice &) = delete;
    CTarnwickOffice &operator=(const CTarnwickOffice &) = delete;

    // Once at start-up; true when the office is ready (it always is: the record is read
    // when it is asked for).
    virtual bool Initialize();
    // The active project file, or null when none is recorded; valid until the next call.
    virtual const char *GetActiveProject();
    // The primary directory recorded with the active project ("" when none).
    virtual std::string GetActivePrimaryDirectory();
    // True when recorded; the record is replaced atomically, under its lock (with Keep, a
    // record that says this already is left as it is). False leaves the record as it was.
    virtual bool DefineActiveProject(const char *projectFile, const char *primaryDirectory,
                                     UnchangedFile unchanged = UnchangedFile::Rewrite);
    // Whether DefineActiveProject can replace the record now: the record is a file that can
    // be read and replaced (or its directory can take it), and its lock is held in lock
    // until the caller lets it go, so that other files changed first are changed only when
    // the record can follow. False changes nothing.
    virtual bool ReserveRecord(CFileLock &lock);

    // Where the record lives: $XDG_CONFIG_HOME (or ~/.config) + "/Korvalent/office.ini".
    static std::string RecordPath();

private:
    std::string m_activeProject;
};
