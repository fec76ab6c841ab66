#include "wizard/cwiznewnames.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>

#include "framework/core/filepaths.h"
#include "framework/core/cleantext.h"
#include "framework/core/iuserprompt.h"
#include "libedit/libraryfields.h"
#include "project/cquondeldoc.h"
#include "wizard/wizardcontrols.h"

namespace {

constexpr MessageId kNoName{"Wizard", QT_TRANSLATE_NOOP("Wizard", "You must supply a project name.")};
constexpr MessageId kNoLocation{"Wizard", QT_TRANSLATE_NOOP("Wizard", "You must supply a project location.")};
constexpr MessageId kNoPrimary{"Wizard", QT_TRANSLATE_NOOP("Wizard", "You must supply a primary directory.")};
constexpr MessageId kBadName{
    "Wizard",
    QT_TRANSLATE_NOOP("Wizard", "A project name with a '/' or a control character, or the name \".\" or \"..\", is not allowed.")};

// The path made absolute against the current directory now, so that it names the same
// directory whatever becomes current later; a path that cannot be made so stays as typed.
std::string AbsolutePath(const std::string &path)
{
    return FullPath(path).value_or(path);
}

} // namespace

CWizNewNames::CWizNewNames(IWizardSheet &wizard) : CWizPage(wizard, IWizardSheet::kNamesPage, QT_TRANSLATE_NOOP("CWizPage", "Creating a new project"))
{
    setObjectName(QStringLiteral("namesPage"));
    QLabel *intro = MakeWizardText(this, tr("Specify the project name, location, and primary directory."), "namesIntro");
    QLabel *about = MakeWizardText(this,
                                   tr("A project provides a context for Tarnwick Office tools. You can set up any "
                                      "number of projects, but only one is active at a time."),
                                   "namesAbout");

    m_pName = AddEdit("projectNameEdit", QT_TR_NOOP("Project Name"));
    m_pLocation = AddEdit("locationEdit", QT_TR_NOOP("Location of Project File"));
    m_pPrimary = AddEdit("primaryDirectoryEdit", QT_TR_NOOP("Primary Directory"));
    auto *nameLabel = new QLabel(tr("Project &Name:"), this);
    nameLabel->setObjectName(QStringLiteral("projectNameLabel"));
    nameLabel->setBuddy(m_pName);
    auto *locationLabel = new QLabel(tr("&Location of Project File:"), this);
    locationLabel->setObjectName(QStringLiteral("locationLabel"));
    locationLabel->setBuddy(m_pLocation);
    auto *primaryLabel = new QLabel(tr("Primary &Directory:"), this);
    primaryLabel->setObjectName(QStringLiteral("primaryDirectoryLabel"));
    primaryLabel->setBuddy(m_pPrimary);
    QPushButton *browseLocation = MakeWizardButton(this, tr("Browse..."), "browseLocationButton",
                                                   tr("Browse for the location of the project file"));
    QPushButton *browsePrimary =
        MakeWizardButton(this, tr("Browse..."), "browsePrimaryButton", tr("Browse for the primary directory"));
    // The tab order is the order of the fields, each with its Browse button after it.
    setTabOrder(m_pName, m_pLocation);
    setTabOrder(m_pLocation, browseLocation);
    setTabOrder(browseLocation, m_pPrimary);
    setTabOrder(m_pPrimary, browsePrimary);

    auto *fields = new QGridLayout;
    fields->setColumnStretch(0, 1);
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(m_pName, 1, 0);
    fields->addWidget(locationLabel, 2, 0);
    fields->addWidget(m_pLocation, 3, 0);
    fields->addWidget(browseLocation, 3, 1);
    fields->addWidget(primaryLabel, 4, 0);
    fields->addWidget(m_pPrimary, 5, 0);
    fields->addWidget(browsePrimary, 5, 1);

    LayOutFieldsPage(this, intro, fields, about);
    setFocusProxy(m_pName);

    connect(browseLocation, &QPushButton::clicked, this, [this] { BrowseDirectory(m_strLocation); });
    connect(browsePrimary, &QPushButton::clicked, this, [this] { BrowseDirectory(m_strPrimaryDir); });
}

QLineEdit *CWizNewNames::AddEdit(const char *name, const char *accessible)
{
    return MakeWizardEdit(this, name, tr(accessible));
}

void CWizNewNames::OnSetActive()
{
    CWizPage::OnSetActive();
    SetButtons(Back | Next);
}

void CWizNewNames::LoadData()
{
    const IWizardSheet &wizard = GetWizard();
    m_strProjectName = wizard.m_strProjectName;
    m_strLocation = wizard.m_strLocation;
    m_strPrimaryDir = wizard.m_strPrimaryDir;
}

void CWizNewNames::SaveData()
{
    IWizardSheet &wizard = GetWizard();
    wizard.m_strProjectName = m_strProjectName;
    wizard.m_strLocation = m_strLocation;
    wizard.m_strPrimaryDir = m_strPrimaryDir;
}

void CWizNewNames::ToControls()
{
    m_pName->setText(ControlText(m_strProjectName));
    m_pLocation->setText(ControlText(m_strLocation));
    m_pPrimary->setText(ControlText(m_strPrimaryDir));
}

void CWizNewNames::FromControls()
{
    m_strProjectName = EditValue(m_pName);
    m_strLocation = EditValue(m_pLocation);
    m_strPrimaryDir = EditValue(m_pPrimary);
}

const MessageId *CWizNewNames::CheckProjectName(const std::string &name)
{
    // The name becomes the file name in the location: it must not reach another directory.
    if (name == "." || name == ".." || name.find('/') != std::string::npos || !IsCleanText(name))
        return &kBadName;
    return nullptr;
}

int CWizNewNames::OnWizardNext()
{
    FromControls();
    IUserPrompt &prompt = GetWizard().Document().UserPrompt();
    // Empty means no characters at all: a blank is a value.
    const MessageId *problem = m_strProjectName.empty() ? &kNoName : CheckProjectName(m_strProjectName);
    if (problem == nullptr && m_strLocation.empty())
        problem = &kNoLocation;
    if (problem == nullptr && m_strPrimaryDir.empty())
        problem = &kNoPrimary;
    if (problem != nullptr) {
        prompt.Show(*problem, PromptIcon::Error);
        return -1;
    }
    // The summary, the directories made and the project all use these absolute forms.
    m_strLocation = AbsolutePath(m_strLocation);
    m_strPrimaryDir = AbsolutePath(m_strPrimaryDir);
    ToControls();
    CWizPage::OnWizardNext();
    return IWizardSheet::kFpgaPage;
}
