#include "wizard/cwizsetup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/core/iuserprompt.h"
#include "framework/widgets/programpictures.h"
#include "project/cquondeldoc.h"
#include "wizard/wizardcontrols.h"
#include "wizard/wizardlibraries.h"

namespace {

constexpr MessageId kProjectFilter{"Wizard", QT_TRANSLATE_NOOP("Wizard", "Korvalent File|*.kpj||")};

QLabel *OptionPicture(QWidget *parent, const char *theme, const char *file, const char *name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setPixmap(ThemedPicture(theme, file).pixmap(32, 32));
    return picture;
}

} // namespace

CWizSetup::CWizSetup(IWizardSheet &wizard) : CWizPage(wizard, IWizardSheet::kSetupPage, QT_TRANSLATE_NOOP("CWizPage", "Project Manager Wizard"))
{
    setObjectName(QStringLiteral("setupPage"));
    QLabel *intro = MakeWizardText(this,
                                   tr("Before you can use most Tarnwick Office tools, you need to set up a project.  "
                                      "This wizard will help you do that."),
                                   "setupIntro");
    QLabel *hint = MakeWizardText(this, tr("Choose one of the options to the right."), "setupHint");

    m_pNew = new QRadioButton(tr("Create a &new project"), this);
    m_pNew->setObjectName(QStringLiteral("newProjectOption"));
    m_pNew->setAccessibleName(tr("Create a new project"));
    m_pOpen = new QRadioButton(tr("&Open an existing project"), this);
    m_pOpen->setObjectName(QStringLiteral("openProjectOption"));
    m_pOpen->setAccessibleName(tr("Open an existing project"));
    m_pTutorial = new QRadioButton(tr("Choose a &tutorial project"), this);
    m_pTutorial->setObjectName(QStringLiteral("tutorialOption"));
    m_pTutorial->setAccessibleName(tr("Choose a tutorial project"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_pNew, NewProject);
    group->addButton(m_pOpen, OpenProject);
    group->addButton(m_pTutorial, Tutorial);

    auto *options = new QGridLayout;
    options->setColumnStretch(1, 1);
    options->setVerticalSpacing(12);
    options->addWidget(OptionPicture(this, "document-new", "new", "newProjectPicture"), 0, 0);
    options->addWidget(m_pNew, 0, 1);
    options->addWidget(OptionPicture(this, "document-open", "open", "openProjectPicture"), 1, 0);
    options->addWidget(m_pOpen, 1, 1);
    options->addWidget(OptionPicture(this, "help-contents", "help", "tutorialPicture"), 2, 0);
    options->addWidget(m_pTutorial, 2, 1);
    options->setRowStretch(3, 1);

    LayOutTextBeside(this, intro, hint, options, 1);
    setFocusProxy(m_pNew);

    // Open finishes from here; the other choices lead on.
    connect(m_pNew, &QRadioButton::clicked, this, [this] { SetButtons(Next); });
    connect(m_pTutorial, &QRadioButton::clicked, this, [this] { SetButtons(Next); });
    connect(m_pOpen, &QRadioButton::clicked, this, [this] { SetButtons(Finish); });
}

void CWizSetup::OnSetActive()
{
    CWizPage::OnSetActive();
    QRadioButton *chosen = m_nChoice == OpenProject ? m_pOpen : m_nChoice == Tutorial ? m_pTutorial : m_pNew;
    chosen->setChecked(true);
    setFocusProxy(chosen);
    // setChecked does not emit clicked, so the handlers that set the buttons do not run here.
    SetButtons(Next);
}

int CWizSetup::OnWizardNext()
{
    if (m_pNew->isChecked()) {
        m_nChoice = NewProject;
        CWizPage::OnWizardNext();
        return IWizardSheet::kNamesPage;
    }
    if (m_pTutorial->isChecked()) {
        m_nChoice = Tutorial;
        CWizPage::OnWizardNext();
        return IWizardSheet::kTutSelectPage;
    }
    return -1;
}

void CWizSetup::SaveData()
{
    IWizardSheet &wizard = GetWizard();
    wizard.m_strProjectName.clear();
    wizard.m_strLocation.clear();
    wizard.m_strPrimaryDir.clear();
    const CLibOpList removals = RemovalOfAllLibraries(wizard.Document());
    wizard.SetLibraries(nullptr, &removals);
}

bool CWizSetup::CanFinish()
{
    // OnWizardFinish has already run SaveData, but that changed only the wizard's values, not the
    // document.
    m_nChoice = OpenProject;
    CQuondelDoc &document = GetWizard().Document();
    FileChooserRequest request;
    request.defaultSuffix = "kpj";
    request.filter = kProjectFilter;
    const std::optional<std::string> chosen = document.UserPrompt().ChooseOpenFile(request);
    if (!chosen)
        return false;
    // The user asked for the other project: no save question. A file that is refused
    // (the document says why) leaves the project as it was, unsaved changes still marked.
    const bool modified = document.IsModified();
    // Cleared before the open and put back only when the open fails: with unsaved changes and a
    // refused file the flag goes true, false, true. After a successful open it is left as the
    // document has it.
    document.SetModifiedFlag(false);
    if (!document.OpenDocumentFile(chosen->c_str()))
        document.SetModifiedFlag(modified);
    return true;
}
