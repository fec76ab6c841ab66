#include "wizard/cwiztutcopy.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/iuserprompt.h"
#include "wizard/ctreecopydlg.h"
#include "project/cquondeldoc.h"
#include "tutorial/ctutorial.h"
#include "tutorial/tutorialchoice.h"
#include "wizard/wizardcontrols.h"

CWizTutCopy::CWizTutCopy(IWizardSheet &wizard)
    : CWizPage(wizard, IWizardSheet::kTutCopyPage, QT_TRANSLATE_NOOP("CWizPage", "Making a working copy"))
{
    setObjectName(QStringLiteral("tutorialCopyPage"));
    QLabel *intro = MakeWizardText(this, tr("Enter a location to create a working tutorial project."), "copyIntro");
    QLabel *about = MakeWizardText(this,
                                   tr("Korvalent recommends that you not work directly with the installed tutorial, "
                                      "but copy it to another location so that the original can be used to start "
                                      "again."),
                                   "copyAbout");
    m_pDestination = MakeWizardEdit(this, "destinationEdit", tr("Tutorial Project Directory"));
    auto *label = new QLabel(tr("Tutorial Project &Directory:"), this);
    label->setObjectName(QStringLiteral("destinationLabel"));
    label->setBuddy(m_pDestination);
    QPushButton *browse = MakeWizardButton(this, tr("B&rowse..."), "browseButton",
                                           tr("Browse for the tutorial project directory"));

    auto *fields = new QGridLayout;
    fields->setColumnStretch(0, 1);
    fields->addWidget(label, 0, 0);
    fields->addWidget(m_pDestination, 1, 0);
    fields->addWidget(browse, 1, 1);
    LayOutFieldsPage(this, intro, fields, about);
    setFocusProxy(m_pDestination);

    connect(browse, &QPushButton::clicked, this, [this] { BrowseDirectory(m_strDestination); });
}

void CWizTutCopy::LoadData()
{
    // The cast gives null when no tutorial is chosen or it is of another kind, and CanFinish then
    // refuses. The pointer is not owned here. Choosing another tutorial means leaving with Back,
    // which makes this page fresh, so the next entry looks it up again and proposes a directory
    // anew.
    m_pTutorial = dynamic_cast<CInstalledTutorial *>(GetWizard().m_pTutorial);
    m_strDestination = m_pTutorial ? DefaultWorkingDestination(*m_pTutorial) : std::string();
}

void CWizTutCopy::OnSetActive()
{
    CWizPage::OnSetActive();
    SetButtons(Back | Finish);
}

void CWizTutCopy::ToControls()
{
    m_pDestination->setText(ControlText(m_strDestination));
}

void CWizTutCopy::FromControls()
{
    m_strDestination = EditValue(m_pDestination);
}

bool CWizTutCopy::CanFinish()
{
    if (m_pTutorial == nullptr)
        return false;
    IUserPrompt &prompt = GetWizard().Document().UserPrompt();
    // An empty field would name the working directory, wherever that happens to be.
    if (m_strDestination.empty()) {
        prompt.Show(kNoDestination, PromptIcon::Error);
        return false;
    }
    const auto copier = [this](const std::string &source, const std::string &destination) {
        return CopyTreeWithProgress(GetWizard().Window(), source, destination);
    };
    if (!m_pTutorial->MakeWorkingCopy(prompt, m_strDestination, copier))
        return false;
    return CWizPage::CanFinish();
}
