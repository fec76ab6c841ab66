#include "libedit/cselectdirchooser.h"

#include <QCoreApplication>

#include "framework/core/usermessage.h"
#include "libedit/cselectdirdlg.h"

std::optional<std::string> CSelectDirChooser::ChooseDirectory(const MessageId &title, const std::string &start)
{
    CSelectDirDlg dialog(m_afterwards, start.empty() ? std::nullopt : std::optional<std::string>(start),
                         m_parent.data());
    dialog.setWindowTitle(UserMessage(title).Translated());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strDirectory;
}
