#include "wizard/cwiznewlibs.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/iuserprompt.h"
#include "libedit/caddlibdlg.h"
#include "libedit/cwizlibtree.h"
#include "project/cquondeldoc.h"
#include "wizard/wizardcontrols.h"
#include "wizard/wizardlibraries.h"

namespace {

constexpr MessageId kAlreadyAdded{"Wizard", QT_TRANSLATE_NOOP("Wizard", "This library is already added.")};

} // namespace

CWizNewLibs::CWizNewLibs(IWizardSheet &wizard) : CWizPage(wizard, IWizardSheet::kLibsPage, QT_TRANSLATE_NOOP("CWizPage", "Creating a new project"))
{
    setObjectName(QStringLiteral("librariesPage"));
    m_libTree = new CWizLibTree(this);
    m_libTree->setObjectName(QStringLiteral("libraryTree"));
    m_libTree->setAccessibleName(tr("Configured Plotvane Libraries"));
    m_libTree->SetupImages();

    QPushButton *add = MakeWizardButton(this, tr("&Add..."), "addButton", tr("Add"));
    m_btnRemove = MakeWizardButton(this, tr("&Remove"), "removeButton", tr("Remove"));
    m_btnUp = MakeWizardButton(this, tr("Move &Up"), "moveUpButton", tr("Move Up"));
    m_btnDown = MakeWizardButton(this, tr("Move &Down"), "moveDownButton", tr("Move Down"));
    for (QPushButton *button : {m_btnUp, m_btnDown, m_btnRemove})
        button->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {add, m_btnRemove, m_btnUp, m_btnDown})
        buttons->addWidget(button);
    LayOutListPage(
        this, MakeWizardText(this, tr("Use the buttons to arrange the libraries into the desired search order."),
                             "librariesIntro"),
        new QLabel(tr("Configured Plotvane Libraries:"), this), m_libTree, buttons,
        MakeWizardText(this,
                       tr("Tarnwick Office tools will search through various libraries to find components you wish "
                          "to work with.  You can create and customize this for each project."),
                       "librariesAbout"));

    connect(add, &QPushButton::clicked, this, &CWizNewLibs::OnAdd);
    connect(m_btnRemove, &QPushButton::clicked, this, &CWizNewLibs::OnRemove);
    connect(m_btnUp, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { OnMove(+1); });
    connect(m_libTree, &QTreeWidget::currentItemChanged, this, &CWizNewLibs::OnSelectionChanged);
}

void CWizNewLibs::LoadData()
{
    const IWizardSheet &wizard = GetWizard();
    m_group.RemoveAll();
    for (const auto &entry : wizard.m_libraryList.Entries())
        m_group.Add(entry->GetType(), entry->GetPath().c_str(), entry->GetAlias().c_str());
    m_pageOps.Copy(wizard.m_libOps);
}

void CWizNewLibs::SaveData()
{
    const CLibEntryList libraries = CopiesOf(m_group);
    GetWizard().SetLibraries(&libraries, &m_pageOps);
}

void CWizNewLibs::OnSetActive()
{
    CWizPage::OnSetActive();
    UpdateLibraryButtons();
    SetButtons(Back | Finish);
}

void CWizNewLibs::UpdateLibraryButtons()
{
    // Filling comes first because it can change the current row, and so run OnSelectionChanged,
    // before the buttons are enabled. OnRemove and OnMove check the current row themselves and do
    // nothing without one.
    m_libTree->Fill(m_group);
    if (m_group.GetCount() > 0)
        for (QPushButton *button : {m_btnUp, m_btnDown, m_btnRemove})
            button->setEnabled(true);
}

void CWizNewLibs::OnAdd()
{
    IWizardSheet &wizard = GetWizard();
    IUserPrompt &prompt = wizard.Document().UserPrompt();
    CAddLibDlg dialog(prompt, wizard.DirectoryChooser(), this);
    dialog.SetHelpService(wizard.HelpService());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog closes with OK only once a type is chosen.
    const LibraryType type = *dialog.m_nType;
    if (m_group.Find(type, dialog.m_strPath.c_str(), dialog.m_strAlias.c_str()) != -1) {
        prompt.Show(kAlreadyAdded, PromptIcon::Exclamation);
        return;
    }
    m_pageOps.Append(std::make_unique<CLibAdd>(dialog.m_strPath, dialog.m_strAlias, type, -1));
    m_group.Add(type, dialog.m_strPath.c_str(), dialog.m_strAlias.c_str());
    UpdateLibraryButtons();
}

void CWizNewLibs::OnRemove()
{
    CPlotvaneLibrary *entry = m_libTree->GetCurrentEntry();
    if (entry == nullptr)
        return;
    // The index must be read before the removal, as it counts in the list as it stands now.
    // Removing A and then B from A, B, C records deletions at 0 and 0.
    m_pageOps.Append(std::make_unique<CLibDelete>(m_libTree->GetCurrentIndex()));
    m_group.Remove(entry);
    UpdateLibraryButtons();
}

void CWizNewLibs::OnMove(int step)
{
    const int from = m_libTree->GetCurrentIndex();
    const int to = from + step;
    // With no current row, from is -1 and a step down would give 0, a valid place, so that case
    // needs its own test.
    if (from == -1 || to < 0 || to >= m_group.GetCount())
        return;
    m_pageOps.Append(std::make_unique<CLibMove>(from, to));
    CPlotvaneLibrary *entry = m_group.GetAt(from);
    const std::string path = entry->GetPath(), alias = entry->GetAlias();
    const LibraryType type = entry->GetType();
    m_group.Remove(entry);
    // Here to counts in the list without the moved entry. Moving A down in A, B, C gives from 0
    // and to 1; B, C remains, and inserting at 1 gives B, A, C.
    m_group.InsertAt(type, path.c_str(), alias.c_str(), to);
    UpdateLibraryButtons();
    // Keeps the moved library current, so that repeated clicks carry the same one along.
    m_libTree->SelectIndex(to);
}

void CWizNewLibs::OnSelectionChanged()
{
    const int index = m_libTree->GetCurrentIndex();
    // With three entries, index 0 leaves only Down enabled and index 2 only Up.
    m_btnUp->setEnabled(index > 0);
    m_btnDown->setEnabled(index < m_group.GetCount() - 1);
}
