/*
 * Asks for an existing directory and returns its path in the system's file name encoding; a
 * cancelled dialog yields an empty string, which becomes std::nullopt.
 */
#include "framework/widgets/cqtdirectorychooser.h"

#include <QFile>
#include <QFileDialog>

std::optional<std::string> CQtDirectoryChooser::ChooseDirectory(const std::string &title, const std::string &start)
{
    const QString chosen = QFileDialog::getExistingDirectory(m_parent, QString::fromUtf8(title),
                                                             QFile::decodeName(start.c_str()));
    if (chosen.isEmpty())
        return std::nullopt;
    return QFile::encodeName(chosen).toStdString();
}
