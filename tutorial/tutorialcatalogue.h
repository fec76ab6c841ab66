#pragma once
// The catalogue tutors.ini: found along TDIR, its Installed and Working sections read into
// tutorial objects, and working copies recorded in it.

#include <optional>
#include <string>

#include "framework/core/reason.h"
#include "tutorial/ctutorial.h"

inline constexpr const char *kTutorsIni = "tutors.ini";
inline constexpr const char *kInstalledSection = "Installed";
inline constexpr const char *kWorkingSection = "Working";

// The catalogue's path (kvTdirFindFile), or "" when there is none.
std::string FindTutorsIni();
// The Tutor directory beside the directory that holds the catalogue: /suite/latest/tutors.ini
// gives /suite/Tutor. "" for no catalogue.
std::string TutorDirectoryOf(const std::string &catalogue);
// The source of a listing from the catalogue found now.
TutorialSource FindTutorialSource(IFpgaLibrarySource *fpga);

// Appends the available tutorials of one section whose product or specific name is name
// (letter case ignored; "" takes all), groups 1, 2, ... up to the first without a project.
// After the Working section g_nWorkingCount is the number of groups found. A missing
// catalogue has no tutorials (true); false when it cannot be read (reason: why; nothing
// appended, the count left alone).
bool ReadTutorialSection(TutorialList &list, const std::string &name, const TutorialSource &source,
                         const char *section, bool working, std::optional<Reason> &reason);
// The Working section, then the Installed one.
bool LoadTutorials(TutorialList &list, const std::string &name, const TutorialSource &source,
                   std::optional<Reason> &reason);
// The same with the reason in English.
bool LoadTutorials(TutorialList &list, const std::string &name, const TutorialSource &source, std::string &error);
