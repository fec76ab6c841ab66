/*
 * Keeps two states side by side while the dialog is open: the rows in m_list, which show an edit
 * at once, and m_operations, which replays the edits on the document at OK. The move, remove,
 * change and add paths record their operation first, then alter the row, then hand the operations
 * to the effect line. The entry being edited lives in m_strPath, m_strAlias and m_nType;
 * FromControls fills them from the fields and ToControls writes them back. The constructor only
 * builds the controls, and the libraries are read at the first show, after the opener has set its
 * presets.
 */
#include "libedit/csearchorderdlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>
#include <unordered_set>

#include "framework/core/idirectorychooser.h"
#include "framework/core/iuserprompt.h"
#include "framework/widgets/cdialoghelp.h"
#include "framework/widgets/ctreecomponent.h"
#include "framework/widgets/dropfilter.h"
#include "framework/widgets/droppedurls.h"
#include "framework/widgets/rowdrag.h"
#include "libedit/cfpgadlg.h"
#include "libedit/clibrarysteps.h"
#include "libedit/cnamechangeline.h"
#include "libedit/fpgastatements.h"
#include "libedit/librarydirectory.h"
#include "libedit/libraryentrycheck.h"
#include "framework/widgets/programpictures.h"
#include "framework/widgets/rememberedsize.h"
#include "project/cquondeldoc.h"
#include "project/ieditorlink.h"
#include "project/iquondelhost.h"

namespace {

// Gives the component the object name nodeTree143 until BuildControls renames it.
constexpr int kListControlId = 143;
// m_strStatus holds these texts untranslated and ToControls translates them on display, so the
// context named here must be this class's.
constexpr const char *kReady = QT_TRANSLATE_NOOP("CSearchOrderDlg", "Ready");
constexpr const char *kInUse = QT_TRANSLATE_NOOP("CSearchOrderDlg", "Library is in use");

} // namespace

CSearchOrderDlg::CSearchOrderDlg(CQuondelDoc &document, IDirectoryChooser &chooser, QWidget *parent)
    : QDialog(parent), m_document(document), m_prompt(document.UserPrompt()), m_chooser(chooser)
{
    setObjectName(QStringLiteral("searchOrderDialog"));
    setWindowTitle(tr("Library Search Order"));
    BuildControls();
}

void CSearchOrderDlg::SetHelpService(IHelpService *help)
{
    // m_pHelp is made in BuildControls, so a service can be set at any time after construction,
    // before the first show too.
    m_pHelp->SetService(help);
}

CSearchOrderDlg::~CSearchOrderDlg()
{
    // This body runs before the base class deletes the child widgets, so the tree component still
    // exists while its rows are cleared.
    m_list.Clear();
}

QPushButton *CSearchOrderDlg::AddButton(const char *text, const char *name, const char *accessible)
{
    // Callers mark the literals with QT_TR_NOOP, because tr on a variable gives the translation
    // tools no text to collect.
    auto *button = new QPushButton(tr(text), this);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(tr(accessible));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press whichever
    // has the focus. BuildControls turns this on again for OK alone.
    button->setAutoDefault(false);
    return button;
}

void CSearchOrderDlg::BuildControls()
{
    // Created in the order of the layout, which is the tab order.
    m_list.Create(this, kListControlId);
    // Component returns null before Create has run, so the list has to be created before it is set
    // up here and wired in AcceptDrops.
    CTreeComponent *rows = m_list.Component();
    rows->setObjectName(QStringLiteral("searchOrderList"));
    rows->setAccessibleName(tr("Library Search Order"));
    rows->setRootIsDecorated(false);
    // Wide enough for a typical library path with its alias at the default size.
    rows->setMinimumWidth(fontMetrics().averageCharWidth() * 56);
    m_pEffect = new CNameChangeLine(this);
    m_fields.Build(this);
    AcceptDrops();

    m_pOk = AddButton(QT_TR_NOOP("OK"), "okButton", QT_TR_NOOP("OK"));
    m_pOk->setDefault(true);
    m_pOk->setAutoDefault(true);
    QPushButton *cancel = AddButton(QT_TR_NOOP("Cancel"), "cancelButton", QT_TR_NOOP("Cancel"));
    m_pMoveUp = AddButton(QT_TR_NOOP("Move &Up"), "moveUpButton", QT_TR_NOOP("Move Up"));
    m_pMoveDown = AddButton(QT_TR_NOOP("Move &Down"), "moveDownButton", QT_TR_NOOP("Move Down"));
    m_pRemove = AddButton(QT_TR_NOOP("&Remove"), "removeButton", QT_TR_NOOP("Remove"));
    m_pChange = AddButton(QT_TR_NOOP("&Change"), "changeButton", QT_TR_NOOP("Change"));
    m_pAdd = AddButton(QT_TR_NOOP("Add"), "addButton", QT_TR_NOOP("Add"));
    m_pFpga = AddButton(QT_TR_NOOP("&FPGA Lib..."), "fpgaButton", QT_TR_NOOP("FPGA Lib"));
    QPushButton *help = AddButton(QT_TR_NOOP("&Help"), "helpButton", QT_TR_NOOP("Help"));
    m_pHelp = new CDialogHelp(*this, *help, kHelpTopic);

    m_pStatus = new QLabel(tr(kReady), this);
    m_pStatus->setObjectName(QStringLiteral("statusLine"));
    // A screen reader reads the line's text as its name ("Ready", "Library is in use").
    m_pStatus->setAccessibleName(m_pStatus->text());
    m_pStatus->setAccessibleDescription(tr("Status"));
    m_pEditorIndicator = new QLabel(this);
    m_pEditorIndicator->setObjectName(QStringLiteral("editorIndicator"));
    m_pEditorIndicator->setAccessibleName(tr("Schematic editor linked"));
    m_pEditorIndicator->setPixmap(ProgramPicture(kBitmapEditorLinked).pixmap(22, 22));
    // Stays hidden until Start has tried to link an editor.
    m_pEditorIndicator->setVisible(false);

    auto *left = new QVBoxLayout;
    left->addWidget(rows, 1);
    left->addWidget(m_pEffect);
    left->addWidget(m_fields.group);
    auto *status = new QHBoxLayout;
    status->addWidget(m_pStatus, 1);
    status->addWidget(m_pEditorIndicator);
    left->addLayout(status);

    auto *column = new QVBoxLayout;
    for (QPushButton *button : {m_pOk, cancel, m_pMoveUp, m_pMoveDown, m_pRemove, m_pChange, m_pAdd, m_pFpga, help})
        column->addWidget(button);
    column->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column);
    new CRememberedSize(*this, "searchOrder", {rows, m_fields.path});

    connect(cancel, &QPushButton::clicked, this, &CSearchOrderDlg::reject);
    connect(m_pOk, &QPushButton::clicked, this, &CSearchOrderDlg::accept);
    connect(m_pMoveUp, &QPushButton::clicked, this, &CSearchOrderDlg::OnMoveUp);
    connect(m_pMoveDown, &QPushButton::clicked, this, &CSearchOrderDlg::OnMoveDown);
    connect(m_pRemove, &QPushButton::clicked, this, &CSearchOrderDlg::OnRemove);
    connect(m_pChange, &QPushButton::clicked, this, &CSearchOrderDlg::OnChange);
    connect(m_pAdd, &QPushButton::clicked, this, &CSearchOrderDlg::OnAdd);
    connect(m_fields.browse, &QPushButton::clicked, this, &CSearchOrderDlg::OnBrowse);
    connect(m_pFpga, &QPushButton::clicked, this, &CSearchOrderDlg::OnFpga);
}

void CSearchOrderDlg::AcceptDrops()
{
    CTreeComponent *rows = m_list.Component();
    m_pRowDrag = new CRowDrag(*rows);
    // Rows of this list and directories from a file manager; a project file is refused
    // here, since opening one would replace the document this dialog edits.
    auto accepts = [this](const QMimeData &data) {
        return m_pRowDrag->RowOf(data) != -1 || ReadDroppedUrls(&data, {}).kind == DroppedUrls::Kind::Directories;
    };
    auto dropped = [this](const QMimeData &data, const QPoint &position) {
        // A row of this list is tried first; RowOf gives -1 for other data, which is then read as
        // dropped directories.
        if (const int row = m_pRowDrag->RowOf(data); row != -1) {
            MoveRowTo(row, m_pRowDrag->RowAt(position));
            return;
        }
        const DroppedUrls urls = ReadDroppedUrls(&data, {});
        if (urls.kind == DroppedUrls::Kind::Directories)
            AddDirectories(urls.paths);
    };
    auto hovering = [this](const QMimeData *data, const QPoint &position) { m_pRowDrag->MarkDrop(data, position); };
    new CDropFilter(*rows->viewport(), accepts, dropped, hovering);
}

void CSearchOrderDlg::showEvent(QShowEvent *event)
{
    // A show event comes again when a hidden dialog is shown. Start must not run twice, since it
    // refills the rows from the document while m_operations would still hold the edits recorded so
    // far.
    if (!m_bStarted) {
        m_bStarted = true;
        Start();
    }
    QDialog::showEvent(event);
}

void CSearchOrderDlg::Start()
{
    // An editor started after the program is linked now, so that the in-use question and
    // the deletions at OK reach it.
    m_document.Host().ConnectEditor();
    UpdateEditorIndicator();
    // Linking may have taken the editor's project into the document: a preset that no
    // longer names the same entry selects nothing.
    if (m_nInitialSelection != -1 &&
        (m_document.GetLibraryPath(m_nInitialSelection) != m_strPath ||
         m_document.GetLibraryAlias(m_nInitialSelection) != m_strAlias ||
         DocumentLibraryType(m_document, m_nInitialSelection) != m_nType)) {
        m_nInitialSelection = -1;
        m_strPath.clear();
        m_strAlias.clear();
        m_nType.reset();
    }
    // Linking may have replaced the project, so both the rows and the record for the effect line
    // are read after it.
    m_list.Fill(this, &m_document);
    // The names are read on a worker: the dialog opens as fast on a large tree.
    m_pEffect->Start(m_document.ToRecord());
    m_strStatus = kReady;
    // The preset index counts the document's entries, Primary ones included.
    const int row = m_list.RowOfDocumentIndex(m_nInitialSelection);
    // Covers no preset, a preset dropped above and a preset entry that has no row. A path and
    // alias given without an index are not cleared, so ToControls still puts them in the fields.
    if (row == -1) {
        m_nSelection = -1;
        for (QPushButton *button : {m_pChange, m_pMoveUp, m_pMoveDown, m_pRemove})
            button->setEnabled(false);
        ToControls();
    } else {
        ShowLibrary(row, m_strPath, m_strAlias, ChosenType());
        m_list.SelectAt(row);
    }
}

void CSearchOrderDlg::UpdateEditorIndicator()
{
    IEditorLink *link = m_document.Host().EditorLink();
    // A link can exist without a running editor, so both are asked.
    m_pEditorIndicator->setVisible(link != nullptr && link->IsEditorAlive());
}

void CSearchOrderDlg::FromControls()
{
    m_strPath = m_fields.Path();
    m_strAlias = m_fields.Alias();
    m_nType = m_fields.Type();
}

void CSearchOrderDlg::ToControls()
{
    m_fields.Show(m_strPath, m_strAlias, m_nType);
    // The status is written along with the fields, so a new m_strStatus shows only after a call to
    // this method.
    m_pStatus->setText(tr(m_strStatus.c_str()));
    m_pStatus->setAccessibleName(m_pStatus->text());
}

void CSearchOrderDlg::ShowLibrary(int index, const std::string &path, const std::string &alias, LibraryType type)
{
    m_nSelection = index;
    m_strPath = path;
    m_strAlias = alias;
    m_nType = type;
    m_pChange->setEnabled(true);
    m_pRemove->setEnabled(true);
    // The first row cannot go up and the last cannot go down: with 4 rows, index 3 gives 4 - 3 = 1
    // and Move Down is disabled.
    m_pMoveUp->setEnabled(index != 0);
    m_pMoveDown->setEnabled(m_list.GetRowCount() - index != 1);
    m_strStatus = kReady;
    // An entry in use can still be moved. Only Remove and Change, which both record a deletion,
    // depend on this answer, and it overrides the enabling above.
    const bool deleteable = m_document.IsLibDeleteable(path.c_str(), alias.c_str(), type);
    m_pRemove->setEnabled(deleteable);
    m_pChange->setEnabled(deleteable);
    if (!deleteable)
        m_strStatus = kInUse;
    UpdateEditorIndicator();
    ToControls();
}

void CSearchOrderDlg::ClearSelection()
{
    // With -1 here, PendingEntries and SelectedDocumentEntry report no entry as the selection's
    // own, so a following Validate compares the fields with all entries as other ones.
    m_nSelection = -1;
    for (QPushButton *button : {m_pMoveUp, m_pMoveDown, m_pChange, m_pRemove})
        button->setEnabled(false);
    m_strPath.clear();
    m_strAlias.clear();
    m_nType.reset();
    ToControls();
}

std::vector<CLibInfo> CSearchOrderDlg::PendingEntries(int &selected) const
{
    // The rows that Add and Change made: the document does not hold their entries yet.
    auto key = [](const std::string &path, const std::string &alias, int type) {
        // The line breaks keep the parts apart: without them path "ab" with alias "c" would give
        // the same key as path "a" with alias "bc".
        return path + '\n' + alias + '\n' + std::to_string(type);
    };
    std::unordered_set<std::string> held;
    // The document does not change before OK, so an entry whose row was removed still counts as
    // held.
    for (int i = 0; i < m_document.GetNumLibraries(); ++i)
        held.insert(key(m_document.GetLibraryPath(i), m_document.GetLibraryAlias(i), m_document.GetLibraryType(i)));
    std::vector<CLibInfo> pending;
    selected = -1;
    for (int row = 0; row < m_list.GetRowCount(); ++row) {
        const CLibInfo *entry = m_list.GetRowInfo(row);
        // Matching is by contents, not place, so a row that was only moved is not pending.
        if (entry == nullptr || held.count(key(entry->m_strPath, entry->m_strAlias, entry->m_nType)) != 0)
            continue;
        // The size before the push is the index this entry is about to get. If rows 1 and 2 are
        // pending and row 2 is selected, row 1 is already stored and selected becomes 1.
        if (row == m_nSelection)
            selected = static_cast<int>(pending.size());
        pending.push_back(*entry);
    }
    return pending;
}

int CSearchOrderDlg::SelectedDocumentEntry() const
{
    // Found by its contents: the rows' places follow the recorded moves, the document's
    // entries stay where they are until OK.
    const CLibInfo *entry = m_nSelection < 0 ? nullptr : m_list.GetRowInfo(m_nSelection);
    if (entry == nullptr)
        return -1;
    // Tried first so that, of two entries with equal contents, the one at the row's own place is
    // preferred.
    const int expected = m_list.DocumentIndex(m_nSelection);
    auto holds = [&](int i) {
        return i >= 0 && i < m_document.GetNumLibraries() && m_document.GetLibraryType(i) == entry->m_nType &&
               m_document.GetLibraryPath(i) == entry->m_strPath && m_document.GetLibraryAlias(i) == entry->m_strAlias;
    };
    if (holds(expected))
        return expected;
    // Recorded edits have shifted the places. With A, B, C in the document and C moved up one, the
    // expected index 1 holds B, and this search finds C at 2.
    for (int i = 0; i < m_document.GetNumLibraries(); ++i)
        if (holds(i))
            return i;
    return -1;
}

bool CSearchOrderDlg::Validate()
{
    int ownPending = -1;
    const std::vector<CLibInfo> pending = PendingEntries(ownPending);
    // The selected row's entry is left out of the comparison by one of two indexes: the document's
    // when the document holds it, ownPending when it does not. With no selection both are -1.
    if (!CheckLibraryEntry(m_document, m_prompt, m_strPath, m_strAlias, m_nType, SelectedDocumentEntry(), pending,
                           ownPending))
        return false;
    ToControls();
    return true;
}

void CSearchOrderDlg::OnMoveUp()
{
    if (m_nSelection <= 0)
        return;
    // Document indexes are recorded, not row numbers, because the document also counts Primary
    // entries. Both are read before MoveRow, while the rows still match the state that the earlier
    // operations lead to.
    m_operations.Append(
        std::make_unique<CLibMove>(m_list.DocumentIndex(m_nSelection), m_list.DocumentIndex(m_nSelection - 1)));
    m_list.MoveRow(m_nSelection, CLibList::Direction::Up);
    OperationsChanged();
}

void CSearchOrderDlg::OnMoveDown()
{
    // Without a selection, or on the last row, there is no row below to trade places with: with 3
    // rows, row 2 gives 2 + 1 >= 3.
    if (m_nSelection < 0 || m_nSelection + 1 >= m_list.GetRowCount())
        return;
    m_operations.Append(
        std::make_unique<CLibMove>(m_list.DocumentIndex(m_nSelection), m_list.DocumentIndex(m_nSelection + 1)));
    m_list.MoveRow(m_nSelection, CLibList::Direction::Down);
    OperationsChanged();
}

void CSearchOrderDlg::OnRemove()
{
    if (m_nSelection < 0)
        return;
    // The index has to be read while the row is still in the list.
    m_operations.Append(std::make_unique<CLibDelete>(m_list.DocumentIndex(m_nSelection)));
    m_list.RemoveRow(m_nSelection);
    OperationsChanged();
}

void CSearchOrderDlg::OnChange()
{
    if (m_nSelection < 0)
        return;
    FromControls();
    if (!Validate())
        return;
    const int index = m_list.DocumentIndex(m_nSelection);
    // A change is a deletion followed by an addition at the same index, so the entry keeps its
    // place: for index 4, the old entry goes and the new one comes in at 4. In the reverse order
    // the deletion would hit the new entry.
    m_operations.Append(std::make_unique<CLibDelete>(index));
    m_operations.Append(std::make_unique<CLibAdd>(m_strPath, m_strAlias, ChosenType(), index));
    m_list.ChangeRow(m_nSelection, ChosenType(), m_strPath, m_strAlias);
    OperationsChanged();
}

void CSearchOrderDlg::AddEntry()
{
    if (!Validate())
        return;
    // The -1 stands for the end of the list, where AddRow puts the row too. ChosenType may be read
    // only because Validate has passed a chosen type.
    m_operations.Append(std::make_unique<CLibAdd>(m_strPath, m_strAlias, ChosenType(), -1));
    m_list.AddRow(ChosenType(), m_strPath, m_strAlias);
    OperationsChanged();
}

void CSearchOrderDlg::OnAdd()
{
    FromControls();
    AddEntry();
}

void CSearchOrderDlg::MoveRowTo(int from, int to)
{
    const int rows = m_list.GetRowCount();
    if (from < 0 || from >= rows || to < 0 || to >= rows || from == to)
        return;
    // The move handlers act on the selected row, so the dragged one is selected first.
    m_list.SelectAt(from);
    // One place per step, as the buttons move it; a step that moved nothing ends the walk.
    for (int at = from; at == m_nSelection && at != to; at += at > to ? -1 : 1) {
        // From row 3 to row 1 this runs at 3 and at 2, records two moves and stops when at is 1.
        // The loop relies on m_nSelection following the row after each step.
        if (at > to)
            OnMoveUp();
        else
            OnMoveDown();
    }
}

void CSearchOrderDlg::AddDirectories(const std::vector<std::string> &directories)
{
    // New entries: none of them is the selected row's.
    ClearSelection();
    std::set<std::string> seen;
    for (const std::string &directory : directories) {
        if (!seen.insert(directory).second)
            continue; // named twice in one drop: added once
        m_strPath = directory;
        m_strAlias = GetDefaultAlias(directory);
        m_nType = DefaultLibraryType(directory);
        // The fields show the entry that a message may be about.
        ToControls();
        // A directory that Validate turns down records nothing, and the loop goes on with the next
        // one.
        AddEntry();
    }
}

void CSearchOrderDlg::OnBrowse()
{
    // Takes in what was typed, so the members agree with the fields even when the chooser is
    // cancelled.
    FromControls();
    const std::optional<std::string> chosen = m_chooser.ChooseDirectory(kChooseDirectoryTitle, m_strLastDir);
    if (!chosen)
        return;
    m_strAlias.clear();
    // The old type does not carry over to the new directory. Unless it is a Megafile one, the user
    // has to choose a type before Add or Change can pass Validate.
    m_nType.reset();
    m_strPath = *chosen;
    // An empty answer keeps the previous starting point for the next browse.
    if (!m_strPath.empty())
        m_strLastDir = m_strPath;
    m_strAlias = GetDefaultAlias(m_strPath);
    if (IsMegafileDir(m_strPath))
        m_nType = LibMegafile;
    ToControls();
}

void CSearchOrderDlg::OnFpga()
{
    std::string path;
    // Stays null when no list was found or the dialog was cancelled; the rows and the recorded
    // operations are then left as they are.
    std::unique_ptr<CLibInfoList> chosen;
    if (FindLibsLst(m_prompt, path)) {
        CFPGADlg dialog(m_prompt, path, this);
        dialog.SetHelpService(m_pHelp->Service());
        if (dialog.exec() == QDialog::Accepted)
            chosen = dialog.TakeResult();
    }
    if (chosen) {
        // Every entry the document holds now goes (Primary ones too), then the chosen
        // library's directories come in its order. Each is checked against the document as
        // it is, so one already there with the same type is reported as a duplicate and
        // not added again; the deletions then remove it.
        m_list.Clear();
        // Edits recorded so far are dropped, because the deletions below count from the document's
        // entries as they stand.
        m_operations.RemoveAll();
        ClearSelection();
        // Index 0 each time, since the rest move up after a deletion: for three entries, three
        // deletions at 0 empty the list.
        for (int i = 0; i < m_document.GetNumLibraries(); ++i)
            m_operations.Append(std::make_unique<CLibDelete>(0));
        for (const CLibInfo &entry : *chosen) {
            m_strPath = entry.m_strPath;
            m_strAlias = entry.m_strAlias;
            // Only the path and alias come from the chosen entry; the type is worked out from the
            // directory.
            m_nType = DefaultLibraryType(m_strPath);
            AddEntry();
        }
        ClearSelection();
        // AddEntry updates the effect line only for entries that passed Validate, so this call
        // shows the deletions even when none did.
        OperationsChanged();
    }
    // The editor may have started or closed while the other dialog was open.
    UpdateEditorIndicator();
}

void CSearchOrderDlg::OperationsChanged()
{
    m_pEffect->ShowEffectOf(m_operations);
}

void CSearchOrderDlg::accept()
{
    // Nothing to apply, or nothing applied (the failure has been shown): as Cancel.
    const LibOpsEnd end = m_operations.IsEmpty() ? LibOpsEnd::NothingApplied
                          : m_pSteps             ? m_pSteps->ApplyOperations(m_operations)
                                                 : m_operations.Run(m_document);
    // The document is unchanged here, so it is neither marked as modified nor are its views
    // updated.
    if (end == LibOpsEnd::NothingApplied) {
        reject();
        return;
    }
    const bool failed = end == LibOpsEnd::StoppedPartway;
    if (failed) {
        m_list.Clear();
        m_list.Fill(this, &m_document);
        // These operations were recorded against the entries before the run, and their indexes no
        // longer fit the refilled rows.
        m_operations.RemoveAll();
        ClearSelection();
        // The list is the document's again, which the run changed in part.
        m_pEffect->Start(m_document.ToRecord());
        // The list is now empty, so the line drops the effect it showed before the run.
        OperationsChanged();
    }
    // A run that stopped partway gets here too, since the operations before the failure have
    // already changed the document.
    m_document.SetModifiedFlag(true);
    m_document.UpdateAllViews();
    if (!failed)
        QDialog::accept();
}
