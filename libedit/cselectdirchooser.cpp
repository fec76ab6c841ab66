#include "libedit/cselectdirchooser.h"

#include "libedit/cselectdirdlg.h"

std::optional<std::string> CSelectDirChooser::ChooseDirectory(const std::string &title, const std::string &start)
{
    CSelectDirDlg dialog(m_bKeepDirectory, start.empty() ? std::nullopt : std::optional<std::string>(start),
                         m_parent.data());
    if (!title.empty())
        dialog.setWindowTitle(QString::fromUtf8(title.c_str(), static_cast<qsizetype>(title.size())));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.m_strDirectory;
}
