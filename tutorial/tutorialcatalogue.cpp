/*
 * Reads groups of numbered keys (Project1, Title1 and so on) from tutors.ini into tutorial
 * objects, and writes a new group when a working copy is recorded. FindTutorialSource joins the
 * catalogue's path with the directory derived from it, and LoadTutorials hands that source to
 * ReadTutorialSection for one section after the other. Both directions share g_nWorkingCount:
 * reading the Working section sets it and RegisterWorkingCopy takes the next number from it, so
 * the section has to be read before a copy is recorded.
 */
#include "tutorial/tutorialcatalogue.h"

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "framework/core/filepaths.h"
#include "framework/core/inifile.h"
#include "framework/core/asciicase.h"
#include "tutorial/tutorialtext.h"

namespace {

// Numbers a key for its group: "Project" and 3 give "Project3".
std::string Key(const char *name, int n)
{
    return name + std::to_string(n);
}

} // namespace

std::string FindTutorsIni()
{
    char found[kvPathBufSize];
    // The buffer becomes a string only on kvOk, so its contents are not read after a failed
    // search.
    return kvTdirFindFile(kTutorsIni, found) == kvOk ? std::string(found) : std::string();
}

std::string TutorDirectoryOf(const std::string &catalogue)
{
    if (catalogue.empty())
        return {};
    return JoinPath(DirectoryOf(DirectoryOf(catalogue)), "Tutor");
}

TutorialSource FindTutorialSource(IFpgaLibrarySource *fpga)
{
    const std::string catalogue = FindTutorsIni();
    return {catalogue, TutorDirectoryOf(catalogue), fpga};
}

bool ReadTutorialSection(TutorialList &list, const std::string &name, const TutorialSource &source,
                         const char *section, bool working, std::optional<Reason> &reason)
{
    CIniFile ini;
    // Without a catalogue ini stays empty: the loop stops at n = 1, and a working read then sets
    // the count to 0.
    if (!source.catalogue.empty() && !ini.Load(source.catalogue, reason))
        return false;
    int n = 1;
    for (;; ++n) {
        const std::string project = ini.GetString(section, Key("Project", n));
        if (project.empty())
            break;
        const std::string product = ini.GetString(section, Key("Product", n));
        const std::string specific = ini.GetString(section, Key("Specific", n));
        // A group passed over here still advances n, so a listing filtered by name leaves the same
        // count as a full one.
        if (!name.empty() && !SameIgnoringCase(name, product) && !SameIgnoringCase(name, specific))
            continue;
        std::string title = ini.GetString(section, Key("Title", n));
        std::string location = ini.GetString(section, Key("Location", n));
        std::unique_ptr<CTutorial> tutorial;
        if (working)
            tutorial = std::make_unique<CWorkingTutorial>(project, std::move(title), std::move(location), source);
        else
            tutorial = std::make_unique<CInstalledTutorial>(project, std::move(title), std::move(location), source);
        tutorial->SetHelp(ini.GetString(section, Key("Help", n)));
        tutorial->SetFpgaLib(ini.GetString(section, Key("FPGAlib", n)));
        tutorial->SetLibraryDirs(ini.GetString(section, Key("Libraries", n)));
        tutorial->m_strProduct = product;
        tutorial->m_strSpecific = specific;
        // An unavailable tutorial is left out of the list, but its number stays counted, so a
        // later recording does not overwrite its group.
        if (tutorial->IsAvailable())
            list.push_back(std::move(tutorial));
    }
    // n is the first number without a project: groups 1 to 3 leave it at 4 and the count at 3.
    if (working)
        g_nWorkingCount = n - 1;
    return true;
}

bool LoadTutorials(TutorialList &list, const std::string &name, const TutorialSource &source,
                   std::optional<Reason> &reason)
{
    // A failure in the first section skips the second. A failure in the second leaves the working
    // tutorials already appended, so a caller that wants all or nothing must clear the list.
    return ReadTutorialSection(list, name, source, kWorkingSection, true, reason)
           && ReadTutorialSection(list, name, source, kInstalledSection, false, reason);
}

bool LoadTutorials(TutorialList &list, const std::string &name, const TutorialSource &source, std::string &error)
{
    std::optional<Reason> reason;
    if (LoadTutorials(list, name, source, reason))
        return true;
    // Dereferenced unchecked: each false return of the other overload must have set the reason.
    error = reason->English();
    return false;
}

bool CInstalledTutorial::RegisterWorkingCopy(std::optional<UserMessage> &reason)
{
    std::optional<Reason> why;
    // Turns why into the caller's message, so why must be set before each call.
    const auto fail = [&] {
        reason = ReasonMessage(*why);
        return false;
    };
    // A working tutorial that is already known counts as recorded, and the catalogue is not
    // written again.
    for (const CWorkingTutorial *known : g_workingTutorials)
        if (known->SameAs(*this))
            return true;
    const std::string &catalogue = Source().catalogue;
    if (catalogue.empty()) {
        why = Reason{kNoCatalogue, {}};
        return fail();
    }
    // One reading and one atomic replacement for the whole group, so that a reader never
    // sees half a group and every byte the group does not touch stays.
    CIniFile ini;
    if (!ini.Load(catalogue, why))
        return fail();
    const int n = g_nWorkingCount + 1;
    const std::pair<const char *, const std::string *> always[] = {
        {"Project", &m_strProject}, {"Title", &m_strTitle}, {"Location", &m_strDirectory}, {"Product", &m_strProduct}};
    const std::pair<const char *, const std::string *> whenSet[] = {{"FPGAlib", &m_strRawFpgaLib},
                                                                    {"Help", &m_strRawHelp},
                                                                    {"Libraries", &m_strRawLibraries},
                                                                    {"Specific", &m_strSpecific}};
    for (const auto &[key, value] : always)
        if (!ini.SetString(kWorkingSection, Key(key, n), *value, why))
            return fail();
    // Optional values are written as raw text and only when there is one; the four keys above are
    // written even when empty. Until Save these changes exist only in ini, so an early return
    // leaves the file as it was.
    for (const auto &[key, value] : whenSet)
        if (!value->empty() && !ini.SetString(kWorkingSection, Key(key, n), *value, why))
            return fail();
    if (!ini.Save(catalogue, why))
        return fail();
    // Advanced only after a successful save, so a failed attempt leaves its number free and the
    // groups without a gap, at which reading would stop.
    g_nWorkingCount = n;
    return true;
}
