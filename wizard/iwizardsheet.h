#pragma once
// What a page of the project wizard sees of the sheet it is on: the pages' template ids,
// the values the pages collect (each page loads from and saves into them), the services
// they use, the buttons, and Finish. The pages know the sheet only through this, so that
// the sheet, which creates the pages, and the pages do not depend on each other.

#include <string>

#include "libedit/clibentrylist.h"
#include "libedit/clibop.h"

class CQuondelDoc;
class CTutorial;
class IDirectoryChooser;
class IHelpService;
class QWidget;

class IWizardSheet {
public:
    // The pages' template ids.
    enum PageId { kSetupPage = 181, kFpgaPage = 183, kNamesPage = 184, kLibsPage = 185,
                  kTutSelectPage = 187, kTutCopyPage = 188 };

    virtual CQuondelDoc &Document() const = 0;
    virtual IDirectoryChooser &DirectoryChooser() const = 0;
    // None: Help is disabled in the dialogs the pages open.
    virtual IHelpService *HelpService() const = 0;
    // The window the pages' own dialogs and progress open over.
    virtual QWidget *Window() = 0;

    // The libraries the new project is to have (none: empty) and the operations that make
    // them the project's; both copied.
    virtual void SetLibraries(const CLibEntryList *libraries, const CLibOpList *operations) = 0;
    // Shows exactly these buttons (CWizPage::Back, Next, Finish); Finish stands in place of
    // Next and is the default button then.
    virtual void SetWizardButtons(int flags) = 0;
    // Finish: the chosen tutorial's Start, or the new project; false keeps the sheet open.
    virtual bool DoFinish() = 0;

    std::string m_strProjectName;
    std::string m_strTutorialName;
    std::string m_strLocation;
    std::string m_strPrimaryDir;
    CLibEntryList m_libraryList;
    CLibOpList m_libOps;
    // The tutorial chosen on the tutorial pages, or none; the tutorial page owns it.
    CTutorial *m_pTutorial = nullptr;
    // The template id of the page shown, or -1 before the first.
    int m_nCurrentPage = -1;

protected:
    IWizardSheet() = default;
    ~IWizardSheet() = default;
    IWizardSheet(const IWizardSheet &) = delete;
    IWizardSheet &operator=(const IWizardSheet &) = delete;
};
