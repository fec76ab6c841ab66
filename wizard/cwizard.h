#pragma once
// The project wizard: a modal sheet of six pages that creates a new project (name,
// location of the project file, primary directory, FPGA libraries, library search list),
// opens a project file, or sets up a tutorial project. The pages collect their values into
// the wizard; Finish turns them into the project document. The library choices reach the
// document only at Finish, as the recorded operations m_libOps, which turn the project's
// current list into m_libraryList.
//
// Pages are added in a fixed order, which is the index of the start page; navigation
// names pages by their template id. A wizard started on an empty slot ends at once as
// cancelled.

#include <array>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "wizard/iwizardsheet.h"

class CQuondelDoc;
class CWizPage;
class IDirectoryChooser;
class IHelpService;
class QLabel;
class QPushButton;
class QStackedWidget;

class CWizard : public QDialog, public IWizardSheet {
    Q_OBJECT

public:
    // The end codes of a run.
    static constexpr int kFinished = 12325;
    static constexpr int kCancelled = 2;
    static constexpr int kPageCount = 6;
    // The start pages (indexes in the fixed order): a new project's first page, the
    // tutorial's selection.
    static constexpr int kProjectStartPage = 0;
    static constexpr int kTutorialStartPage = 4;

    struct Services {
        CQuondelDoc &document;          // the one project document
        IDirectoryChooser &chooser;     // the names page's Browse buttons and Add Library's
        IHelpService *help = nullptr;   // the dialogs' Help; none: Help is disabled
        // Asked at Finish before the document is replaced (the save question of unsaved
        // changes); false keeps the sheet on its page. None: nothing is asked.
        std::function<bool()> mayReplaceDocument = {};
    };

    CWizard(const std::string &caption, QWidget *parent, int startPage, Services services);
    ~CWizard() override;

    // Runs modally: kFinished after Finish, kCancelled otherwise.
    int exec() override;
    // Cancel and Escape: the run ends with kCancelled.
    void reject() override { done(kCancelled); }

    // Empties the strings and the libraries; the page slots keep their pages.
    void InitWizard();
    void SetLibraries(const CLibEntryList *libraries, const CLibOpList *operations) override;
    void ClearLibraries();
    // The chosen tutorial's Start, or for a new project the summary, the directories, and
    // the project: see the implementation.
    bool DoFinish() override;
    // True when the directory exists, or the user agreed to create it and it was made,
    // together with every missing directory above it.
    bool EnsureDirectory(const std::string &path);
    // The project file's name: ".kpj" appended unless the name ends in exactly ".kpj".
    static std::string ProjectFileName(const std::string &name);

    // The page at index (0..5), or none for an empty slot.
    CWizPage *GetPage(int index) const { return m_pages.at(index); }
    // Fills an empty slot; the wizard owns the page.
    void SetPage(int index, CWizPage *page);
    CWizPage *GetActivePage() const;
    void SetWizardButtons(int flags) override;

    CQuondelDoc &Document() const override { return m_services.document; }
    IDirectoryChooser &DirectoryChooser() const override { return m_services.chooser; }
    IHelpService *HelpService() const override { return m_services.help; }
    QWidget *Window() override { return this; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildSheet(const std::string &caption);
    // Enters the page at index.
    void Activate(int index);
    // Moves to a page named by a navigation answer: -1 stays, 0 the page step places away
    // in order, otherwise the page with that template id.
    void MoveTo(int answer, int step);
    int IndexOfTemplate(int templateId) const;
    void OnBack();
    void OnNext();
    void OnFinish();
    // F1: the help at the topic of the page shown.
    void ShowPageHelp();

    Services m_services;
    QString m_strCaption;
    int m_nStartPage;
    bool m_bStarted = false;
    // Finish made the project (or started the tutorial) but could not save it: the run does
    // not count as finished.
    bool m_bSaveFailed = false;
    std::array<CWizPage *, kPageCount> m_pages{}; // children of the stack
    QStackedWidget *m_pStack = nullptr;
    QLabel *m_pPicture = nullptr;
    QPushButton *m_pBack = nullptr;
    QPushButton *m_pNext = nullptr;
    QPushButton *m_pFinish = nullptr;
    QPushButton *m_pCancel = nullptr;
};
