#pragma once
// The tutorials of the catalogue (tutors.ini): an installed tutorial below the Tutor
// directory, or a working copy made of one earlier. A tutorial decides whether it can be
// offered (IsAvailable) and turns the project document into its project (Start).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/usermessage.h"
#include "tutorial/ifpgalibrarysource.h"
#include "tutorial/treecopy.h"

class CQuondelDoc;
class IHelpService;
class IUserPrompt;

// Where the tutorials of one listing come from: the catalogue file, the Tutor directory
// derived from its place, and the FPGA vendor catalogue their FPGA libraries are looked up
// in (not owned; none means there is none, so a tutorial naming a vendor is not offered).
struct TutorialSource {
    std::string catalogue;
    std::string tutorDirectory;
    IFpgaLibrarySource *fpga = nullptr;
};

// What Start works on besides the tutorial: the document, and the program's services.
struct TutorialStartServices {
    CQuondelDoc &document;
    // The help viewer; none starts no help.
    IHelpService *help = nullptr;
    // The FPGA vendor catalogue; none adds no FPGA libraries.
    IFpgaLibrarySource *fpga = nullptr;
    // The main view's import of a search-order file (plotvane.ini in the current
    // directory) into the document; empty imports nothing.
    std::function<bool(const char *searchOrderFile)> importSearchOrder;
};

class CTutorial {
public:
    virtual ~CTutorial() = default;
    CTutorial(const CTutorial &) = delete;
    CTutorial &operator=(const CTutorial &) = delete;

    // Help file and keyword from "file key" (blanks, tabs or colons between; runs count as
    // one): the keyword is "Introduction" when there is none. A value without a word
    // changes nothing.
    virtual void SetHelp(const std::string &value);
    // FPGA vendor and FPGA library name, split likewise; the library name only when given.
    virtual void SetFpgaLib(const std::string &value);
    // Library directories below the Tutor directory, separated by ';', made absolute.
    virtual void SetLibraryDirs(const std::string &value);
    virtual bool IsInstalled() const = 0;
    // Makes the directory current and the document the tutorial's project, saved, then
    // starts the tutorial's help. False when the directory could not be entered (the user
    // was told; nothing else happened) or the project could not be saved (told by the
    // document).
    virtual bool Start(const TutorialStartServices &services);
    virtual bool IsAvailable() const = 0;

    std::string m_strSpecific;
    std::string m_strProject;
    std::string m_strTitle;
    std::string m_strDirectory;
    std::string m_strProduct;
    std::string m_strHelpFile;
    std::string m_strHelpKey;
    std::string m_strFpgaVendor;
    std::string m_strFpgaGroup;
    std::vector<std::string> m_libDirs;

    // The keyword of a help value without one.
    static constexpr const char *kDefaultHelpKey = "Introduction";
    // The tutorial's directory cannot be made current (directory, system text).
    static constexpr MessageId kCannotEnter{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "Unable to open the tutorial directory %s: %s.")};

    const TutorialSource &Source() const { return m_source; }

protected:
    CTutorial(std::string project, std::string title, std::string directory, TutorialSource source);

    // How the part of Start every tutorial shares ended.
    enum class CommonStart { NotEntered, SaveFailed, Saved };
    CommonStart StartCommon(const TutorialStartServices &services);

    // The FPGA library's groups in this catalogue, or none when the tutorial names no
    // vendor or there is no catalogue.
    std::vector<std::optional<FpgaLibraryGroup>> FpgaGroups(IFpgaLibrarySource *fpga) const;

private:
    TutorialSource m_source;
};

// A tutorial as the suite installed it below the Tutor directory.
class CInstalledTutorial : public CTutorial {
public:
    // The directory is the location below the source's Tutor directory.
    CInstalledTutorial(std::string project, std::string title, std::string location, TutorialSource source);

    void SetHelp(const std::string &value) override;
    void SetFpgaLib(const std::string &value) override;
    void SetLibraryDirs(const std::string &value) override;
    bool IsInstalled() const override { return true; }
    // The common start, then the tutorial's FPGA library and library directories are added
    // to the project, also when its save failed (the document keeps them, marked
    // modified); a library the list already holds (same path and alias, as after "No" to
    // "Clear all libraries?") is not added again.
    bool Start(const TutorialStartServices &services) override;
    // The directory, the FPGA library with all its directories, and every library
    // directory exist.
    bool IsAvailable() const override;

    // Records this tutorial, whose directory is now its working copy's, in the catalogue's
    // Working section, unless a working tutorial alive now is the same. False when the
    // catalogue could not be written (reason: why, by identity where the writer gave one).
    bool RegisterWorkingCopy(std::optional<UserMessage> &reason);

    // The location names a directory below the Tutor directory: relative, and without a
    // ".." part.
    bool LocationInsideTutorDirectory() const;

    // Runs a tree copy from source to destination; the copy with progress runs it off the
    // user-interface thread.
    using TreeCopier = std::function<TreeCopyResult(const std::string &source, const std::string &destination)>;
    // Copies the tutorial's tree to destination (made absolute) and, when that succeeded,
    // makes this tutorial the copy: its directory becomes the destination, which becomes
    // current, and the copy is recorded in the catalogue. A location outside the Tutor
    // directory, a destination inside the source, a failed copy and a cancelled one are
    // told to the user and give false. copier: CopyTree's work without its message (the
    // plain copy on this thread when empty).
    bool MakeWorkingCopy(IUserPrompt &prompt, const std::string &destination, const TreeCopier &copier = {});
    // The copy on this thread; a failure is told with ReportLastError.
    static bool CopyTree(IUserPrompt &prompt, const std::string &source, const std::string &destination);
    // The system's text of a failed copy, titled "Expanding Path"; nothing for no error.
    static void ReportLastError(IUserPrompt &prompt, const TreeCopyResult &result);

    static constexpr MessageId kErrorTitle{"Tutorial", QT_TRANSLATE_NOOP("Tutorial", "Expanding Path")};
    // A failed copy: only the system's words (the reason, and the path it is about), which
    // follow the user's locale already.
    static constexpr MessageId kCopyFailed{"Tutorial", QT_TRANSLATE_NOOP("Tutorial", "%s")};
    static constexpr MessageId kCopyFailedAt{"Tutorial", QT_TRANSLATE_NOOP("Tutorial", "%s\n%s")};
    static constexpr MessageId kInsideSource{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "Cannot copy %s: The destination folder is a subfolder of the source folder.")};
    // The location in the catalogue leaves the Tutor directory (title, location).
    static constexpr MessageId kOutsideTutor{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "Cannot copy the tutorial %s: its location %s in the tutorial catalogue is not a directory below the "
                                                  "Tutor directory.")};
    static constexpr MessageId kTooLong{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "Cannot copy to %s: the path is too long.")};
    // The copy was cancelled (destination).
    static constexpr MessageId kCancelled{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "The copy was cancelled. What it had made in %s has been removed.")};
    static constexpr MessageId kCancelledLeft{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "The copy was cancelled, but not all it had made in %s could be removed: %s.")};
    // Why a copy cannot be recorded when no catalogue was found.
    static constexpr MessageId kNoCatalogue{"Tutorial", QT_TRANSLATE_NOOP("Tutorial", "there is no tutorial catalogue")};
    // The copy was made but not recorded (catalogue, reason).
    static constexpr MessageId kNotRecorded{
        "Tutorial", QT_TRANSLATE_NOOP("Tutorial", "The working copy was made, but it could not be recorded in %s: %s.")};

    std::string m_strRawLocation;
    std::string m_strRawFpgaLib;
    std::string m_strRawHelp;
    std::string m_strRawLibraries;
};

// A working copy recorded in the catalogue; alive ones are listed in g_workingTutorials.
class CWorkingTutorial : public CTutorial {
public:
    CWorkingTutorial(std::string project, std::string title, std::string location, TutorialSource source);
    ~CWorkingTutorial() override;

    bool IsInstalled() const override { return false; }
    // The directory exists.
    bool IsAvailable() const override;
    // Project, title, directory, specific and product name equal, letter case ignored.
    bool SameAs(const CTutorial &other) const;
};

// The working tutorials alive now, in the order they were made. The user-interface thread's.
extern std::vector<CWorkingTutorial *> g_workingTutorials;
// Groups of the Working section at its last reading, raised for each copy registered.
extern int g_nWorkingCount;

using TutorialList = std::vector<std::unique_ptr<CTutorial>>;
