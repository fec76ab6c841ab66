/*
 * Turns a catalogue entry into an open project. The setters split the catalogue's values into
 * words or directories, IsAvailable checks that what the tutorial needs exists, and Start enters
 * its directory and sets the document up there. Both kinds of tutorial go through StartCommon; an
 * installed one then adds its libraries, even after a failed save. Start changes the current
 * directory of the whole process, and the search-order file is looked up relative to it. Working
 * tutorials keep themselves in a global list for as long as they live.
 */
#include "tutorial/ctutorial.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>

#include "framework/core/filepaths.h"
#include "framework/core/asciicase.h"
#include "framework/core/ihelpservice.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "project/cquondeldoc.h"
#include "project/libraryrules.h"
#include "tutorial/tutorialtext.h"

// The pointers are not owned: a CWorkingTutorial adds its own address when made and takes it out
// when destroyed, so deleting one while walking this list changes the list.
std::vector<CWorkingTutorial *> g_workingTutorials;
int g_nWorkingCount = 0;

namespace {

constexpr const char *kProjectSuffix = ".kpj";

// The absolute form when it can be made, else the text as it was.
std::string FullPathOr(const std::string &path)
{
    return FullPath(path).value_or(path);
}


// The document's list names this library already (any type).
bool HoldsLibrary(const CQuondelDoc &document, const std::string &path, const std::string &alias)
{
    for (const auto &entry : document.GetLibraries().Entries())
        if (SameLibrary(entry->GetPath(), entry->GetAlias(), path, alias))
            return true;
    return false;
}

} // namespace

CTutorial::CTutorial(std::string project, std::string title, std::string directory, TutorialSource source)
    : m_strProject(std::move(project)),
      m_strTitle(std::move(title)),
      m_strDirectory(std::move(directory)),
      m_source(std::move(source))
{
}

void CTutorial::SetHelp(const std::string &value)
{
    // "guide.hlp Timers" gives the file guide.hlp and the key Timers; "guide.hlp" alone gives the
    // key Introduction. A third word is ignored.
    const std::vector<std::string> words = SplitTutorialWords(value);
    if (words.empty())
        return;
    m_strHelpFile = words[0];
    m_strHelpKey = words.size() > 1 ? words[1] : kDefaultHelpKey;
}

void CTutorial::SetFpgaLib(const std::string &value)
{
    const std::vector<std::string> words = SplitTutorialWords(value);
    if (words.empty())
        return;
    // Unlike the help key, the group has no default: with one word it keeps the value it had.
    m_strFpgaVendor = words[0];
    if (words.size() > 1)
        m_strFpgaGroup = words[1];
}

void CTutorial::SetLibraryDirs(const std::string &value)
{
    // Directories are appended, so a second call adds to those of the first. With the Tutor
    // directory /opt/tutor, "a;b" gives /opt/tutor/a and /opt/tutor/b.
    for (const std::string &dir : SplitLibraryList(value))
        m_libDirs.push_back(FullPathOr(JoinPath(m_source.tutorDirectory, dir)));
}

// The catalogue is a parameter because IsAvailable asks the one of the listing, and Start the one
// in its services.
std::vector<std::optional<FpgaLibraryGroup>> CTutorial::FpgaGroups(IFpgaLibrarySource *fpga) const
{
    if (m_strFpgaVendor.empty() || fpga == nullptr)
        return {};
    return fpga->FindGroups(m_strFpgaVendor, m_strFpgaGroup);
}

bool CTutorial::Start(const TutorialStartServices &services)
{
    return StartCommon(services) == CommonStart::Saved;
}

CTutorial::CommonStart CTutorial::StartCommon(const TutorialStartServices &services)
{
    CQuondelDoc &document = services.document;
    // Made absolute before chdir, since a relative path would mean another place afterwards. The
    // document stays as it was until the directory has been entered.
    m_strDirectory = FullPathOr(m_strDirectory);
    if (::chdir(m_strDirectory.c_str()) != 0) {
        document.UserPrompt().Show(UserMessage(kCannotEnter, {m_strDirectory, std::strerror(errno)}),
                                   PromptIcon::Error);
        return CommonStart::NotEntered;
    }
    document.OnNewDocument();
    document.SetPrimaryDirectory(m_strDirectory.c_str());
    if (m_strDirectory.empty() || m_strDirectory.back() != '/')
        m_strDirectory += '/';
    // The length test keeps the unsigned subtraction from wrapping on names shorter than the
    // suffix. "demo" becomes "demo.kpj", and a second Start leaves that as it is.
    if (m_strProject.size() < 4 || m_strProject.compare(m_strProject.size() - 4, 4, kProjectSuffix) != 0)
        m_strProject += kProjectSuffix;
    document.SetPathName(m_strDirectory + m_strProject, true);
    // The bare name is found in the directory entered above. The import comes before the save, so
    // that the project is saved with it.
    if (services.importSearchOrder && kvFileTest("plotvane.ini", kvKindFile) == kvOk)
        services.importSearchOrder("plotvane.ini");
    // The result is kept for the end rather than acted on here, so the help starts after a failed
    // save too.
    const bool saved = document.OnFileSave();
    // The help is a convenience: a file not found or a viewer that does not start is
    // passed over without a word.
    if (!m_strHelpFile.empty() && services.help)
        services.help->StartKeywordHelp(m_strHelpFile, m_strHelpKey);
    return saved ? CommonStart::Saved : CommonStart::SaveFailed;
}

// The source is copied to the base, not moved, because JoinPath reads it in the same argument
// list, whose order of evaluation is not fixed. The location is moved from once the base has been
// built.
CInstalledTutorial::CInstalledTutorial(std::string project, std::string title, std::string location,
                                       TutorialSource source)
    : CTutorial(std::move(project), std::move(title), JoinPath(source.tutorDirectory, location), source),
      m_strRawLocation(std::move(location))
{
}

void CInstalledTutorial::SetHelp(const std::string &value)
{
    m_strRawHelp = value;
    CTutorial::SetHelp(value);
}

void CInstalledTutorial::SetFpgaLib(const std::string &value)
{
    m_strRawFpgaLib = value;
    CTutorial::SetFpgaLib(value);
}

void CInstalledTutorial::SetLibraryDirs(const std::string &value)
{
    m_strRawLibraries = value;
    CTutorial::SetLibraryDirs(value);
}

bool CInstalledTutorial::IsAvailable() const
{
    // Any answer but "there" counts as missing: a path the library cannot even test (over
    // its length limit) is no directory the tutorial can use.
    if (!IsDirectory(m_strDirectory))
        return false;
    if (!m_strFpgaVendor.empty()) {
        // The first vendor of that name decides: no such vendor, no library of that name, or a
        // missing directory makes the tutorial unavailable.
        const auto groups = FpgaGroups(Source().fpga);
        if (groups.empty() || !groups.front() || !groups.front()->allExist)
            return false;
    }
    for (const std::string &dir : m_libDirs)
        if (!IsDirectory(dir))
            return false;
    return true;
}

bool CInstalledTutorial::Start(const TutorialStartServices &services)
{
    // A failed save has been told; the libraries are added all the same, so that the
    // project the user goes on with is the tutorial's.
    const CommonStart common = StartCommon(services);
    if (common == CommonStart::NotEntered)
        return false;
    CQuondelDoc &document = services.document;
    const auto add = [&document](const std::string &path, const std::string &alias, LibraryType type) {
        // A library already in the list counts as added, so it does not turn the result of Start
        // to false.
        if (HoldsLibrary(document, path, alias))
            return true;
        return document.AddLib(path.c_str(), alias.c_str(), type, -1);
    };
    // In the loops below add stands to the left of &&, so that one library that fails does not
    // keep the later ones from being tried.
    bool added = true;
    // The catalogue Start was given: the listing's may keep its reading troubles quiet.
    for (const auto &group : FpgaGroups(services.fpga))
        if (group)
            for (const TutorialLibrary &library : group->entries)
                added = add(library.path, library.alias, static_cast<LibraryType>(library.type)) && added;
    for (const std::string &dir : m_libDirs)
        added = add(dir, "", LibReadonly) && added;
    return common == CommonStart::Saved && added;
}

bool CInstalledTutorial::LocationInsideTutorDirectory() const
{
    // The raw location is tested because m_strDirectory already has the Tutor directory joined in
    // front.
    return IsPathBelow(m_strRawLocation);
}

CWorkingTutorial::CWorkingTutorial(std::string project, std::string title, std::string location,
                                   TutorialSource source)
    : CTutorial(std::move(project), std::move(title), std::move(location), std::move(source))
{
    g_workingTutorials.push_back(this);
}

CWorkingTutorial::~CWorkingTutorial()
{
    std::erase(g_workingTutorials, this);
}

bool CWorkingTutorial::IsAvailable() const
{
    return IsDirectory(m_strDirectory);
}

bool CWorkingTutorial::SameAs(const CTutorial &other) const
{
    return SameIgnoringCase(m_strProject, other.m_strProject) && SameIgnoringCase(m_strTitle, other.m_strTitle)
           && SameIgnoringCase(m_strDirectory, other.m_strDirectory) && SameIgnoringCase(m_strSpecific, other.m_strSpecific)
           && SameIgnoringCase(m_strProduct, other.m_strProduct);
}
