#include "wizard/cwiznewlibs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/iuserprompt.h"
#include "libedit/caddlibdlg.h"
#include "libedit/cwizlibtree.h"
#include "project/cquondeldoc.h"
#include "wizard/cwizard.h"
#include "wizard/wizardlibraries.h"

namespace {

constexpr const char *kAlreadyAdded = "This library is already added.";

} // namespace

CWizNewLibs::CWizNewLibs(CWizard &wizard) : CWizPage(wizard, CWizard::kLibsPage, "Creating a new project")
{
    setObjectName(QStringLiteral("librariesPage"));
    auto *intro = new QLabel(tr("Use the buttons to arrange the libraries into the desired search order."), this);
    intro->setObjectName(QStringLiteral("librariesIntro"));
    intro->setWordWrap(true);
    auto *about = new QLabel(tr("Tarnwick Office tools will search through various libraries to find components you "
                                "wish to work with.  You can create and customize this for each project."),
                             this);
    about->setObjectName(QStringLiteral("librariesAbout"));
    about->setWordWrap(true);

    auto *label = new QLabel(tr("Configured Plotvane Libraries:"), this);
    label->setObjectName(QStringLiteral("librariesLabel"));
    m_libTree = new CWizLibTree(this);
    m_libTree->setObjectName(QStringLiteral("libraryTree"));
    m_libTree->setAccessibleName(tr("Configured Plotvane Libraries"));
    m_libTree->setMinimumWidth(fontMetrics().averageCharWidth() * 44);
    label->setBuddy(m_libTree);
    m_libTree->SetupImages();

    QPushButton *add = AddButton("&Add...", "addButton", "Add");
    m_btnRemove = AddButton("&Remove", "removeButton", "Remove");
    m_btnUp = AddButton("Move &Up", "moveUpButton", "Move Up");
    m_btnDown = AddButton("Move &Down", "moveDownButton", "Move Down");
    for (QPushButton *button : {m_btnUp, m_btnDown, m_btnRemove})
        button->setEnabled(false);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {add, m_btnRemove, m_btnUp, m_btnDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *list = new QGridLayout;
    list->addWidget(label, 0, 0);
    list->addWidget(m_libTree, 1, 0);
    list->addLayout(buttons, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(intro);
    layout->addLayout(list, 1);
    layout->addWidget(about);
    setFocusProxy(m_libTree);

    connect(add, &QPushButton::clicked, this, &CWizNewLibs::OnAdd);
    connect(m_btnRemove, &QPushButton::clicked, this, &CWizNewLibs::OnRemove);
    connect(m_btnUp, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(m_btnDown, &QPushButton::clicked, this, [this] { OnMove(+1); });
    connect(m_libTree, &QTreeWidget::currentItemChanged, this, &CWizNewLibs::OnSelectionChanged);
}

QPushButton *CWizNewLibs::AddButton(const char *text, const char *name, const char *accessible)
{
    auto *button = new QPushButton(tr(text), this);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(tr(accessible));
    button->setAutoDefault(false);
    return button;
}

void CWizNewLibs::LoadData()
{
    const CWizard &wizard = GetWizard();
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
    m_libTree->Fill(m_group);
    if (m_group.GetCount() > 0)
        for (QPushButton *button : {m_btnUp, m_btnDown, m_btnRemove})
            button->setEnabled(true);
}

void CWizNewLibs::OnAdd()
{
    CWizard &wizard = GetWizard();
    IUserPrompt &prompt = wizard.Document().UserPrompt();
    CAddLibDlg dialog(prompt, wizard.DirectoryChooser(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto type = static_cast<LibraryType>(dialog.m_nType);
    if (m_group.Find(type, dialog.m_strPath.c_str(), dialog.m_strAlias.c_str()) != -1) {
        prompt.Message(kAlreadyAdded, PromptIcon::Exclamation);
        return;
    }
    m_pageOps.Append(std::make_unique<CLibAdd>(dialog.m_strPath, dialog.m_strAlias, dialog.m_nType, -1));
    m_group.Add(type, dialog.m_strPath.c_str(), dialog.m_strAlias.c_str());
    UpdateLibraryButtons();
}

void CWizNewLibs::OnRemove()
{
    CPlotvaneLibrary *entry = m_libTree->GetCurrentEntry();
    if (entry == nullptr)
        return;
    m_pageOps.Append(std::make_unique<CLibDelete>(m_libTree->GetCurrentIndex()));
    m_group.Remove(entry);
    UpdateLibraryButtons();
}

void CWizNewLibs::OnMove(int step)
{
    const int from = m_libTree->GetCurrentIndex();
    const int to = from + step;
    if (from == -1 || to < 0 || to >= m_group.GetCount())
        return;
    m_pageOps.Append(std::make_unique<CLibMove>(from, to));
    CPlotvaneLibrary *entry = m_group.GetAt(from);
    const std::string path = entry->GetPath(), alias = entry->GetAlias();
    const LibraryType type = entry->GetType();
    m_group.Remove(entry);
    m_group.InsertAt(type, path.c_str(), alias.c_str(), to);
    UpdateLibraryButtons();
    m_libTree->SelectIndex(to);
}

void CWizNewLibs::OnSelectionChanged()
{
    const int index = m_libTree->GetCurrentIndex();
    m_btnUp->setEnabled(index > 0);
    m_btnDown->setEnabled(index < m_group.GetCount() - 1);
}
