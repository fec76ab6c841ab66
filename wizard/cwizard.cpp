/*
 * Drives the wizard's pages and carries out their result. A button asks the active page for an
 * answer, MoveTo turns that answer into a slot, and Activate shows the page there and lets it set
 * itself up. The pages reach the shared values, the document and the buttons through the
 * IWizardSheet side of this class. DoFinish applies the values to the document and sets
 * m_bSaveFailed; OnFinish, once the page agrees to end, reads that flag to choose the end code.
 */
#include "wizard/cwizard.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/core/ihelpservice.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include <kvlib/kvfile.h>
#include <kvlib/kvresult.h>
#include "framework/widgets/programpictures.h"
#include "framework/widgets/rememberedsize.h"
#include "project/cquondeldoc.h"
#include "wizard/cnewprojectinfodlg.h"
#include "wizard/cwiznewfpga.h"
#include "wizard/cwiznewlibs.h"
#include "wizard/cwiznewnames.h"
#include "wizard/cwizpage.h"
#include "wizard/cwizsetup.h"
#include "wizard/cwiztutcopy.h"
#include "wizard/cwiztutselect.h"
#include "wizard/tutorialstart.h"
#include "wizard/wizardcontrols.h"

namespace {

constexpr const char *kExtension = ".kpj";
// Argument: the directory. Answered Ok or Cancel.
constexpr MessageId kCreateDirectoryQuestion{"Wizard",
                                             QT_TRANSLATE_NOOP("Wizard", "Directory '%s' does not exist, create it?")};
// Arguments: the directory and the system's reason.
constexpr MessageId kCreateDirectoryFailed{
    "Wizard", QT_TRANSLATE_NOOP("Wizard", "Unable to create directory '%s': %s.")};
// The captions the program starts the wizard with, translated when shown.
[[maybe_unused]] constexpr const char *kCaptions[] = {QT_TRANSLATE_NOOP("CWizard", "Project Manager Wizard"),
                                                      QT_TRANSLATE_NOOP("CWizard", "Tarnwick Office Tutorial Wizard")};

// Makes path and each missing directory above it; "" when it then exists, else the system's
// reason.
bool CreateDirectories(const std::string &path, std::optional<Reason> &reason)
{
    // Stores the reason and yields false, so each failing exit below also fills reason;
    // EnsureDirectory relies on that when it dereferences it.
    const auto fail = [&reason](int error) {
        reason = SystemErrorReason(error);
        return false;
    };
    std::string made;
    size_t at = 0;
    while (at != std::string::npos) {
        // Searching from at + 1 steps over a leading slash. "/a/b" gives "/a", then "/a/b" when no
        // slash is left and substr takes the whole path.
        at = path.find('/', at + 1);
        made = path.substr(0, at);
        // Skips the empty or repeated levels that doubled and trailing slashes produce: "/a/b/"
        // ends with a piece equal to the whole path, whose directory was made one step earlier.
        if (made.empty() || made.back() == '/')
            continue;
        // Levels that already exist are expected, so EEXIST is no failure. The process's umask
        // still reduces the mode 0777.
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST)
            return fail(errno);
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so only this check proves
    // that path is a directory. stat follows symbolic links, so a link to a directory passes.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return fail(errno);
    return S_ISDIR(status.st_mode) || fail(ENOTDIR);
}

} // namespace

CWizard::CWizard(const std::string &caption, QWidget *parent, int startPage, Services services)
    : QDialog(parent), m_services(std::move(services)), m_nStartPage(startPage)
{
    // Comes before the pages, since SetPage puts each one into the stack that is created here.
    BuildSheet(caption);
    // The slot numbers are the start page indexes and the order that MoveTo steps through, so
    // kProjectStartPage and kTutorialStartPage must change along with them.
    SetPage(0, new CWizSetup(*this));
    SetPage(1, new CWizNewNames(*this));
    SetPage(2, new CWizNewLibs(*this));
    SetPage(3, new CWizNewFpga(*this));
    SetPage(4, new CWizTutSelect(*this));
    SetPage(5, new CWizTutCopy(*this));
    InitWizard();
}

CWizard::~CWizard() = default;

// Leaves m_bStarted, m_bSaveFailed and the captions alone, so a call after the sheet was shown
// does not bring back the start page. Clearing m_pTutorial makes DoFinish take the new project
// route.
void CWizard::InitWizard()
{
    m_nCurrentPage = -1;
    m_strProjectName.clear();
    m_strTutorialName.clear();
    m_strLocation.clear();
    m_strPrimaryDir.clear();
    m_pTutorial = nullptr;
    ClearLibraries();
}

void CWizard::BuildSheet(const std::string &caption)
{
    setObjectName(QStringLiteral("projectWizard"));
    // Looked up in the CWizard context, the one the kCaptions entries are marked with; a caption
    // without a translation is shown as given.
    m_strCaption = tr(caption.c_str());
    setWindowTitle(m_strCaption);
    setAccessibleName(windowTitle());

    m_pPicture = new QLabel(this);
    m_pPicture->setObjectName(QStringLiteral("wizardPicture"));
    m_pPicture->setAccessibleName(tr("Project Manager Wizard"));
    m_pPicture->setPixmap(OwnPicture("wizard").pixmap(96, 96));
    m_pPicture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("wizardPages"));

    m_pBack = MakeWizardButton(this, tr("< &Back"), "backButton", tr("Back"));
    m_pNext = MakeWizardButton(this, tr("Next >"), "nextButton", tr("Next"));
    m_pFinish = MakeWizardButton(this, tr("&Finish"), "finishButton", tr("Finish"));
    m_pCancel = MakeWizardButton(this, tr("Cancel"), "cancelButton", tr("Cancel"));
    // Next and Finish share one place in the row; SetWizardButtons decides which of them is seen.
    m_pFinish->hide();

    auto *body = new QHBoxLayout;
    body->addWidget(m_pPicture);
    body->addWidget(m_pStack, 1);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {m_pBack, m_pNext, m_pFinish})
        buttons->addWidget(button);
    buttons->addSpacing(12);
    buttons->addWidget(m_pCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addLayout(buttons);
    new CRememberedSize(*this, "projectWizard", {m_pStack});

    connect(m_pBack, &QPushButton::clicked, this, &CWizard::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &CWizard::OnNext);
    connect(m_pFinish, &QPushButton::clicked, this, &CWizard::OnFinish);
    connect(m_pCancel, &QPushButton::clicked, this, &CWizard::reject);
    auto *help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, &CWizard::ShowPageHelp);
}

void CWizard::ShowPageHelp()
{
    CWizPage *page = GetActivePage();
    // Without a page or a help service the key does nothing.
    if (page != nullptr && m_services.help != nullptr)
        m_services.help->ShowTopic(kProgramHelpFile, page->HelpTopic());
}

void CWizard::SetPage(int index, CWizPage *page)
{
    // A refused page is neither stored nor given a parent here, so it stays with the caller.
    if (index < 0 || index >= kPageCount || page == nullptr || m_pages[index] != nullptr)
        return;
    m_pages[index] = page;
    // Adding the page makes the stack its parent, which deletes it; m_pages only points to it. The
    // stack numbers its widgets in order of arrival, not by slot, so pages are looked up in
    // m_pages and shown by pointer.
    m_pStack->addWidget(page);
}

int CWizard::exec()
{
    // Checked before opening: showEvent would skip such a start page and leave a sheet with no
    // page entered.
    if (m_nStartPage < 0 || m_nStartPage >= kPageCount || m_pages[m_nStartPage] == nullptr)
        return kCancelled;
    return QDialog::exec();
}

void CWizard::showEvent(QShowEvent *event)
{
    // The start page is entered on the first show only, so hiding and showing the sheet again
    // keeps the user's page. The range is tested again because show() can be called without
    // exec().
    if (!m_bStarted && m_nStartPage >= 0 && m_nStartPage < kPageCount && m_pages[m_nStartPage] != nullptr) {
        m_bStarted = true;
        Activate(m_nStartPage);
    }
    QDialog::showEvent(event);
}

CWizPage *CWizard::GetActivePage() const
{
    // Null while the stack is empty, which is why the callers test the result.
    return qobject_cast<CWizPage *>(m_pStack->currentWidget());
}

// Pages name each other by template id, while the sheet stores them by slot; this translates one
// to the other. -1 means that no filled slot has the id, and MoveTo then stays.
int CWizard::IndexOfTemplate(int templateId) const
{
    for (int i = 0; i < kPageCount; ++i)
        if (m_pages[i] != nullptr && m_pages[i]->m_nPageId == templateId)
            return i;
    return -1;
}

void CWizard::Activate(int index)
{
    CWizPage *page = m_pages[index];
    // The page becomes current before OnSetActive runs, so GetActivePage already gives the page
    // being entered during its setup.
    m_pStack->setCurrentWidget(page);
    // The page the wizard starts on shows the wizard's own caption (the tutorial wizard's
    // differs from its page's title); the others show their titles.
    setWindowTitle(index == m_nStartPage && !m_strCaption.isEmpty() ? m_strCaption : page->Title());
    page->OnSetActive();
    page->setFocus(Qt::TabFocusReason);
}

void CWizard::MoveTo(int answer, int step)
{
    CWizPage *page = GetActivePage();
    if (page == nullptr || answer == -1)
        return;
    int index = -1;
    // From slot 1 with step +1 and slot 2 empty, the search passes 2 and settles on 3. From slot 0
    // with step -1 it does not start, index stays -1 and the page remains.
    if (answer == 0) {
        // The framework's default: the neighbour in sheet order that holds a page.
        for (int at = IndexOfTemplate(page->m_nPageId) + step; at >= 0 && at < kPageCount && index < 0; at += step)
            if (m_pages[at] != nullptr)
                index = at;
    } else {
        // A named page may lie anywhere in the sheet, and step plays no part; CWizNewFpga moves on
        // this way with kLibsPage.
        index = IndexOfTemplate(answer);
    }
    if (index >= 0)
        Activate(index);
}

void CWizard::OnBack()
{
    // The page may change its answer at each call, so the target is worked out anew; the -1
    // direction counts only when it answers 0.
    if (CWizPage *page = GetActivePage())
        MoveTo(page->OnWizardBack(), -1);
}

void CWizard::OnNext()
{
    if (CWizPage *page = GetActivePage())
        MoveTo(page->OnWizardNext(), +1);
}

void CWizard::OnFinish()
{
    CWizPage *page = GetActivePage();
    // A page that refuses keeps the sheet open with its values intact.
    if (page == nullptr || !page->OnWizardFinish())
        return;
    done(m_bSaveFailed ? kCancelled : kFinished);
}

void CWizard::SetWizardButtons(int flags)
{
    // Finish takes the place of Next: Back | Finish enables Back, hides Next and shows Finish. A
    // Next flag given together with Finish has no visible effect.
    const bool finish = (flags & CWizPage::Finish) != 0;
    m_pBack->setEnabled((flags & CWizPage::Back) != 0);
    m_pNext->setVisible(!finish);
    m_pNext->setEnabled((flags & CWizPage::Next) != 0);
    m_pFinish->setVisible(finish);
    m_pFinish->setEnabled(finish);
    // The default button has to be the visible one of the two, so that Enter presses it; the other
    // gives up the role first.
    QPushButton *main = finish ? m_pFinish : m_pNext;
    (finish ? m_pNext : m_pFinish)->setDefault(false);
    main->setDefault(true);
}

void CWizard::SetLibraries(const CLibEntryList *libraries, const CLibOpList *operations)
{
    // Both lists are emptied before the arguments are read, so a caller must not pass the wizard's
    // own lists. They are replaced together because the operations have to lead to the list shown
    // in the summary.
    ClearLibraries();
    m_libraryList.Assign(libraries);
    m_libOps.Copy(operations);
}

void CWizard::ClearLibraries()
{
    m_libraryList.RemoveAll();
    m_libOps.RemoveAll();
}

std::string CWizard::ProjectFileName(const std::string &name)
{
    const size_t length = std::strlen(kExtension);
    // The size test keeps the unsigned subtraction from wrapping on short names. The match is
    // case-sensitive: "cpu.kpj" stays, "cpu" becomes "cpu.kpj" and "cpu.KPJ" becomes
    // "cpu.KPJ.kpj".
    if (name.size() >= length && name.compare(name.size() - length, length, kExtension) == 0)
        return name;
    return name + kExtension;
}

bool CWizard::EnsureDirectory(const std::string &path)
{
    // An existing directory passes without a question.
    if (kvFileTest(path.c_str(), kvKindDir) == kvOk)
        return true;
    IUserPrompt &prompt = Document().UserPrompt();
    if (prompt.Show(UserMessage(kCreateDirectoryQuestion, {path}), PromptIcon::Question, PromptButtons::OkCancel)
        != PromptAnswer::Ok)
        return false;
    // The user agreed to the directory: every missing level up to it is made.
    std::optional<Reason> reason;
    if (!CreateDirectories(path, reason)) {
        prompt.Show(UserMessage(kCreateDirectoryFailed, {path}, ReasonMessage(*reason)), PromptIcon::Error);
        return false;
    }
    return true;
}

bool CWizard::DoFinish()
{
    CQuondelDoc &document = Document();
    // An unset callback counts as consent.
    const auto mayReplace = [this] { return !m_services.mayReplaceDocument || m_services.mayReplaceDocument(); };
    // A chosen tutorial decides the route: the names, directories and libraries collected for a
    // new project are not used then.
    if (m_pTutorial != nullptr) {
        if (!mayReplace())
            return false;
        // No summary: the tutorial's directory becomes the project, which becomes active.
        // A start that failed has told why; the sheet closes, but the run is no success.
        const bool started = StartChosenTutorial(*m_pTutorial, document, m_services.help);
        m_bSaveFailed = !(started && document.SetActive());
        return true;
    }
    CNewProjectInfoDlg summary(m_services.help, this);
    summary.m_lines.push_back(UserMessage(CNewProjectInfoDlg::kNameLine, {m_strProjectName}));
    summary.m_lines.push_back(UserMessage(CNewProjectInfoDlg::kLocationLine, {m_strLocation}));
    summary.m_lines.push_back(UserMessage(CNewProjectInfoDlg::kPrimaryLine, {m_strPrimaryDir}));
    summary.m_lines.push_back(CNewProjectInfoDlg::kLibrariesLine);
    // The summary lists m_libraryList, while the document is changed by m_libOps below, so the two
    // must describe the same outcome.
    for (const auto &entry : m_libraryList.Entries())
        summary.m_lines.push_back(UserMessage(CNewProjectInfoDlg::kLibraryLine, {entry->GetLabel()}));
    // The summary comes first, so a user who cancels it is not asked about unsaved changes. Up to
    // here neither the disk nor the document has been touched on this route.
    if (summary.exec() != QDialog::Accepted || !mayReplace())
        return false;

    // The file name is appended directly below, so the slash is needed. A Finish tried again after
    // a refusal finds it there and does not add a second one.
    if (m_strLocation.empty() || m_strLocation.back() != '/')
        m_strLocation += '/';
    // Both directories are settled before the document changes, so a refusal leaves the project as
    // it was. A primary directory already made stays on the disk if the second question is
    // declined.
    if (!EnsureDirectory(m_strPrimaryDir) || !EnsureDirectory(m_strLocation))
        return false;
    m_strProjectName = ProjectFileName(m_strProjectName);

    document.SetPrimaryDirectory(m_strPrimaryDir.c_str());
    // Location "/work/" and name "cpu.kpj" give "/work/cpu.kpj".
    document.SetPathName(m_strLocation + m_strProjectName, true);
    // Relative names the user gives later start where the project file lives.
    // (The location was just found or made; should entering it fail, the working directory
    // stays as it was and the project is saved by its full name all the same.)
    [[maybe_unused]] const int entered = ::chdir(m_strLocation.c_str());
    // Failures are shown by the list and do not stop the Finish.
    m_libOps.Execute(document);
    // The document holds the new project now, whether or not it could be saved: the sheet
    // closes either way, but an unsaved project does not count as a finished run.
    m_bSaveFailed = !document.SetActive();
    return true;
}
