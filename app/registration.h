#pragma once
// The program's registration with the desktop, written for the user at every normal start:
// under the data home ($XDG_DATA_HOME, else ~/.local/share)
//   dbus-1/services/Korvalent.Document.service  starts the program with -Automation when a
//                                              client calls Korvalent.Document and none runs;
//   applications/quondel.desktop                the desktop entry, opening *.kpj files;
//   mime/packages/quondel.xml                   the type application/x-korvalent-project for *.kpj.
// Each file is replaced atomically, and only when its contents differ, so that an unchanged
// registration costs a read and nothing else. A program that an installation registers
// system-wide (IsRegisteredSystemWide) writes none of them.

#include <optional>
#include <string>
#include <vector>

struct RegistrationFile {
    std::string relativePath; // below the data home
    std::string contents;
};

constexpr const char *kProjectMimeType = "application/x-korvalent-project";

// $XDG_DATA_HOME when it is an absolute path, otherwise $HOME/.local/share; "" without either.
std::string DataHomeDirectory();

// The files for the program at that absolute path; none for a path that cannot be written
// into them safely (not absolute, or with control characters).
std::optional<std::vector<RegistrationFile>> RegistrationFiles(const std::string &program);

// Writes the files below dataHome where they differ from what is there; written gets the
// relative paths of the files replaced. False (a one-line reason in error) at the first
// failure; the files written before it stay.
bool WriteRegistration(const std::string &dataHome, const std::string &program, std::vector<std::string> &written,
                       std::string &error);

// The system's data directories: the absolute entries of $XDG_DATA_DIRS, else
// /usr/local/share and /usr/share.
std::vector<std::string> SystemDataDirectories();

// True when one of dataDirs holds a D-Bus service file for Korvalent.Document whose Exec line
// starts this program: the installation registers it system-wide, and a start writes nothing
// for the user.
bool IsRegisteredSystemWide(const std::string &program, const std::vector<std::string> &dataDirs);

// Quoting of one argument for a D-Bus service file's Exec line and for a desktop entry's.
std::string ServiceExecQuoted(const std::string &argument);
std::string DesktopExecQuoted(const std::string &argument);
