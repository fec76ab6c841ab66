#include "libedit/cselectdirchooser.h"

#include <QCoreApplication>

#include "framework/widgets/translatedmessage.h"
#include "libedit/cselectdirdlg.h"

std::optional<std::string> CSelectDirChooser::ChooseDirectory(const std::string &title, const std::string &start)
{
    CSelectDirDlg dialog(m_afterwards, start.empty() ? std::nullopt : std::optional<std::string>(start),
                         m_parent.data());
    if (!title.empty())
        dialog.setWindowTitle(QCoreApplication::translate(kMessagesContext, title.c_str()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strDirectory;
}
