/*
 * Lets the user enter one library's path, alias and type, with a directory chooser to fill the
 * path. The three public members hold the values: ToControls copies them to the widgets and
 * FromControls copies them back. Nothing here updates the members while the user types, so
 * OnBrowse and accept call FromControls before using them. OK closes the dialog only with a path
 * and a type; an empty alias is accepted.
 */
#include "libedit/caddlibdlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/idirectorychooser.h"
#include "framework/core/iuserprompt.h"
#include "project/librarytype.h"
#include "framework/widgets/cdialoghelp.h"
#include "framework/widgets/dialogbuttons.h"
#include "framework/widgets/rememberedsize.h"
#include "libedit/librarydirectory.h"

CAddLibDlg::CAddLibDlg(IUserPrompt &prompt, IDirectoryChooser &chooser, QWidget *parent)
    : QDialog(parent), m_prompt(prompt), m_chooser(chooser)
{
    setObjectName(QStringLiteral("addLibraryDialog"));
    setWindowTitle(tr("Add Library"));
    m_fields.Build(this);
    // Wide enough for a typical library path at the default size.
    m_fields.path->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    const DialogButtons buttons = MakeDialogButtons(*this, kHelpTopic);
    m_pHelp = buttons.help;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fields.group);
    layout->addWidget(buttons.box);
    new CRememberedSize(*this, "addLibrary", {m_fields.path});
    connect(m_fields.browse, &QPushButton::clicked, this, &CAddLibDlg::OnBrowse);
}

void CAddLibDlg::SetHelpService(IHelpService *help)
{
    m_pHelp->SetService(help);
}

void CAddLibDlg::showEvent(QShowEvent *event)
{
    ToControls();
    QDialog::showEvent(event);
}

void CAddLibDlg::FromControls()
{
    m_strPath = m_fields.Path();
    m_strAlias = m_fields.Alias();
    m_nType = m_fields.Type();
}

void CAddLibDlg::ToControls()
{
    m_fields.Show(m_strPath, m_strAlias, m_nType);
}

void CAddLibDlg::OnBrowse()
{
    // Edits made so far are read first, because ToControls below rewrites all three fields and
    // would otherwise bring back an old type.
    FromControls();
    const std::optional<std::string> chosen = m_chooser.ChooseDirectory(kChooseDirectoryTitle, "");
    if (!chosen)
        return;
    // The type is kept unless the directory is a megafile library.
    m_strPath = *chosen;
    m_strAlias = GetDefaultAlias(m_strPath);
    if (IsMegafileDir(m_strPath))
        m_nType = LibMegafile;
    ToControls();
}

void CAddLibDlg::accept()
{
    FromControls();
    if (m_strPath.empty() || !m_nType) {
        // With a type set, the empty path must be the cause. Without one, the path decides: empty
        // gives the combined message, "/lib" the missing-type one.
        const MessageId &message = m_nType               ? kEmptyPathMessage
                                   : m_strPath.empty() ? kEmptyPathAndNoTypeMessage
                                                       : kNoTypeMessage;
        m_prompt.Show(message, PromptIcon::Error);
        return;
    }
    QDialog::accept();
}
