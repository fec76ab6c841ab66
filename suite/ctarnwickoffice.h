#pragma once
// The suite's office library as this program uses it: the record of the suite's active
// project, kept in $XDG_CONFIG_HOME/Korvalent/office.ini (section [ActiveProject], keys
// ProjectFile and PrimaryDirectory) so that later runs and the suite's other tools read it.

#include <string>

class CTarnwickOffice {
public:
    CTarnwickOffice();
    virtual ~CTarnwickOffice();
    CTarnwickOffice(const CTarnwickOffice &) = delete;
    CTarnwickOffice &operator=(const CTarnwickOffice &) = delete;

    // Once at start-up; the result is not used by callers.
    virtual int Initialize();
    // The active project file, or null when none is recorded; valid until the next call.
    virtual const char *GetActiveProject();
    // The primary directory recorded with the active project ("" when none).
    virtual std::string GetActivePrimaryDirectory();
    // Non-zero when recorded; the record is replaced atomically.
    virtual int DefineActiveProject(const char *projectFile, const char *primaryDirectory);

    // Where the record lives: $XDG_CONFIG_HOME (or ~/.config) + "/Korvalent/office.ini".
    static std::string RecordPath();

private:
    std::string m_activeProject;
};
