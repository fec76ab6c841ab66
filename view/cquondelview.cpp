#include "view/cquondelview.h"

#include <QEvent>
#include <QTimer>
#include <QAction>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/idirectorychooser.h"
#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "framework/widgets/ctreecomponent.h"
#include "libedit/clibrarysteps.h"
#include "libedit/libraryfields.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "framework/core/commandids.h"
#include "project/iquondelhost.h"
#include "project/librarychange.h"
#include "view/ccommandtable.h"
#include "view/cfindnamebar.h"
#include "view/cprimarydirbar.h"

CQuondelView::CQuondelView(CQuondelDoc *document, IUserPrompt &prompt, IDirectoryChooser &chooser,
                           const CCommandTable *commands, QWidget *parent)
    : QWidget(parent), m_pDocument(document), m_prompt(prompt), m_chooser(chooser), m_pCommands(commands),
      m_display(m_tree, document ? &document->GetLibraries() : nullptr),
      m_names(m_tree, document ? &document->GetLibraries() : nullptr, m_display)
{
    setObjectName(QStringLiteral("projectView"));
    setAccessibleName(tr("Project"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pBar = new CPrimaryDirBar(this);
    connect(m_pBar, &CPrimaryDirBar::DirectoryChanged, this, &CQuondelView::OnDirectoryChanged);
    connect(m_pBar, &CPrimaryDirBar::BrowseRequested, this, &CQuondelView::OnBrowse);
    layout->addWidget(m_pBar);
    if (m_tree.Create(this, 1))
        layout->addWidget(m_tree.Component(), 1);
    m_tree.Setup(this);
    connect(&m_tree, &CLibTree::Activated, this, [this](CTreeNode *node) {
        const auto *entry = dynamic_cast<const CPlotvaneLibrary *>(node);
        const int index = entry && m_pDocument ? m_pDocument->GetLibraries().IndexOf(entry) : -1;
        if (index >= 0)
            emit LibraryActivated(index);
    });
    if (m_tree.Component())
        setFocusProxy(m_tree.Component());

    m_pFind = new CFindNameBar([this] { return m_watcher.Index(); }, this);
    layout->addWidget(m_pFind);
    connect(m_pFind, &CFindNameBar::Found, this, [this](int entry) {
        if (CTreeComponent *tree = m_tree.Component())
            if (const NodeItem row = m_names.RowOfEntry(entry))
                tree->SelectItem(row);
    });
    connect(m_pFind, &CFindNameBar::Closed, this, [this] {
        if (m_tree.Component())
            m_tree.Component()->setFocus(Qt::OtherFocusReason);
    });
    auto *find = new QAction(tr("Find Name"), this);
    find->setObjectName(QStringLiteral("findNameAction"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, &CQuondelView::OpenFindName);
    addAction(find);

    m_followSettle.setSingleShot(true);
    m_followSettle.setInterval(kFollowSettleMs);
    connect(&m_followSettle, &QTimer::timeout, this, &CQuondelView::FollowProject);
    connect(&m_watcher, &CResolutionWatcher::IndexChanged, this, &CQuondelView::OnIndexChanged);
    connect(&m_watcher, &CResolutionWatcher::Progress, this, &CQuondelView::OnReadingProgress);

    if (m_pDocument) {
        m_pBar->ShowDirectory(m_pDocument->GetPrimaryDirectory());
        m_pDocument->AddView(this);
        m_display.InitDisplay();
        m_names.Init();
        m_names.Sync();
    }
    if (CTreeComponent *tree = m_tree.Component())
        tree->viewport()->installEventFilter(this);
}

void CQuondelView::OpenFindName()
{
    m_pFind->Open();
}

bool CQuondelView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_bTreePainted) {
        m_bTreePainted = true;
        watched->removeEventFilter(this);
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &CQuondelView::FollowProject);
    }
    return QWidget::eventFilter(watched, event);
}

void CQuondelView::FollowProject()
{
    if (!m_pDocument || !m_bTreePainted)
        return;
    // Library operations the tree showed row by row since the watcher was given a list: it
    // follows them as edits, without a copy of the list.
    if (m_bFollowing && !m_edits.empty()) {
        m_watcher.EditProject(std::move(m_edits));
        m_edits.clear();
        return;
    }
    m_edits.clear();
    KpjProject project = m_pDocument->ToRecord();
    if (m_bFollowing && m_watcher.Follows(project))
        return;
    m_bFollowing = true;
    m_watcher.SetProject(std::move(project));
}

void CQuondelView::OnIndexChanged()
{
    m_names.SetIndex(m_watcher.Index(), m_watcher.RowChanges());
    m_pFind->Refresh();
    if (m_bProgressShown && !m_watcher.IsBuilding()) {
        m_bProgressShown = false;
        emit ReadingProgress(QString());
    }
}

void CQuondelView::OnReadingProgress(int done, int total)
{
    // A small project is read before anyone could read the bar.
    constexpr int kShownFrom = 50;
    if (total < kShownFrom)
        return;
    if (done >= total) {
        if (m_bProgressShown)
            emit ReadingProgress(QString());
        m_bProgressShown = false;
        return;
    }
    m_bProgressShown = true;
    emit ReadingProgress(tr("Reading the libraries' names: %1 of %2").arg(done).arg(total));
}

CQuondelView::~CQuondelView()
{
    // The tree outlives the names' display (it goes with this widget's children).
    if (CTreeComponent *tree = m_tree.Component())
        tree->SetFetcher({});
    if (m_pDocument) {
        m_pDocument->RemoveView(this);
        m_display.ReleaseDisplay();
    }
}

void CQuondelView::WidenMainWindow()
{
    QWidget *frame = window();
    QPushButton *browse = m_pBar->BrowseButton();
    if (!frame || frame == this)
        return;
    // The Browse button's right edge plus an eighth of its width, in the frame's terms. The
    // bar stretches with the window, so the button always sits at its right edge; its place
    // is taken from the bar at its smallest (field at its minimum), where it would sit in a
    // bar of fixed layout. So the rule fires only for a window too narrow for the button,
    // not at every start.
    const QMargins margins = m_pBar->layout() ? m_pBar->layout()->contentsMargins() : QMargins();
    const int barLeft = m_pBar->mapTo(frame, QPoint(0, 0)).x();
    const int buttonRight = barLeft + m_pBar->minimumSizeHint().width() - margins.right();
    const int needed = buttonRight + browse->sizeHint().width() / 8;
    const int missing = needed - frame->width();
    if (missing > 0)
        frame->resize(frame->width() + missing, frame->height());
}

void CQuondelView::OnInitialUpdate()
{
    WidenMainWindow();

    // Asked only when a Yes can be acted on: a build without the migration keeps quiet.
    const bool canMigrate = m_pCommands && m_pCommands->IsAvailable(kCmdMigrate);
    if (canMigrate && m_pDocument && m_pDocument->Host().NoActiveProject()
        && !m_pDocument->GetProjectList().empty()) {
        const std::string list = m_pDocument->GetProjectList();
        if (m_prompt.Show(UserMessage(kMigrateQuestion, {list}), PromptIcon::Question, PromptButtons::YesNo)
            == PromptAnswer::Yes)
            emit MigrateRequested(list);
    }
    emit NoActiveProjectHandled();
    // The framework's first update; a view that has already shown the document as it is
    // (the open that preceded this updated every view) need not redraw it again.
    if (m_pDocument && !m_bUpdated)
        OnUpdate(*m_pDocument);
}

void CQuondelView::OnUpdate(CDocument &)
{
    m_bUpdated = true;
    if (m_pDocument) {
        m_display.Refresh();
        m_names.Sync();
        m_pBar->ShowDirectory(m_pDocument->GetPrimaryDirectory());
        FollowProject();
    }
    emit Updated();
}

void CQuondelView::OnHintedUpdate(CDocument &document, const CUpdateHint &hint)
{
    const auto *change = dynamic_cast<const CLibraryChange *>(&hint);
    // A tree out of step with the list is drawn as a whole. The bar is left alone: a library
    // operation does not change the primary directory (and a directory being typed there is
    // kept).
    if (!change || !m_pDocument || !m_display.ShowChange(*change)) {
        OnUpdate(document);
        return;
    }
    // Only the new row can have anything to show from the index; the others keep theirs
    // until the index of the new list arrives.
    if (change->GetKind() == CLibraryChange::Inserted)
        m_names.SyncEntry(change->GetIndex());
    // Before the watcher follows a list, its first list is the whole one: no edits wait.
    if (m_bFollowing) {
        if (change->GetKind() == CLibraryChange::Inserted) {
            const CPlotvaneLibrary &library = *m_pDocument->GetLibraries().GetAt(change->GetIndex());
            m_edits.push_back(
                LibraryEdit::Adding(library.GetPath(), library.GetAlias(), library.GetType(), change->GetIndex()));
        } else {
            m_edits.push_back(LibraryEdit::Deleting(change->GetIndex()));
        }
    }
    if (!m_followSettle.isActive())
        m_followSettle.start();
    emit Updated();
}

void CQuondelView::CommitEdits(CDocument &)
{
    m_pBar->CommitField();
}

void CQuondelView::OnDirectoryChanged(const std::string &directory)
{
    TakePrimaryDirectory(directory);
}

void CQuondelView::TakePrimaryDirectory(const std::string &directory)
{
    if (m_pSteps)
        m_pSteps->SetPrimaryDirectory(directory);
    else if (m_pDocument)
        m_pDocument->SetPrimaryDirectory(directory.c_str());
}

void CQuondelView::OnBrowse()
{
    const std::string start = m_pDocument ? m_pDocument->GetPrimaryDirectory() : std::string();
    const std::optional<std::string> chosen =
        m_chooser.ChooseDirectory(kChooseDirectoryTitle, start);
    if (!chosen)
        return;
    m_pBar->ShowDirectory(*chosen);
    TakePrimaryDirectory(*chosen);
}

void CQuondelView::OnActivateView()
{
    // The link work may itself activate the window again (a question, a save): the nested
    // activation goes straight on.
    static bool s_bActivating = false;
    if (s_bActivating)
        return;
    s_bActivating = true;
    emit Activated();
    IEditorLink *link = m_pDocument ? m_pDocument->Host().EditorLink() : nullptr;
    m_bEditable = link && link->IsEditorAlive() ? !link->EditorHasOpenWindows() : true;
    m_pBar->EnableControls(m_bEditable);
    s_bActivating = false;
}

std::optional<bool> CQuondelView::CommandEnabled(int id) const
{
    switch (id) {
    case kCmdWizard:
    case kCmdFileNew:
    case kCmdFileOpen:
    case kCmdImport:
    case kCmdMigrate:
        return m_bEditable;
    default:
        break;
    }
    if (id == kCmdFileMru1)
        return m_bEditable ? std::nullopt : std::optional<bool>(false); // the list decides
    if (id > kCmdFileMru1 && id <= kCmdFileMruLast)
        return m_bEditable;
    return std::nullopt;
}
