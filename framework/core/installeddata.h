#pragma once
// An installed program's own data: `cmake --install` and the Debian package put the help,
// the library's messages, the translations and the sample suite into <prefix>/share/quondel,
// beside the programs in <prefix>/bin. The programs find them there through the directory
// they run from, after everything TDIR names, so that an installation works without TDIR
// and a suite named by TDIR still comes first.

#include <string>

// <programDirectory>/../share/quondel, without "." and ".." parts ("/usr/bin" gives
// "/usr/share/quondel"); "" for an empty directory.
std::string InstalledDataDirectory(const std::string &programDirectory);

// Puts that directory and the sample suite in it (its "suite" subdirectory) behind the TDIR
// entries of the suite-file search. False when they are too long to be searched.
bool SearchInstalledData(const std::string &programDirectory);

// The directory of the running executable (symbolic links resolved), as the application
// object reports it, or from the system when there is no application object; "" when unknown.
std::string RunningProgramDirectory();
