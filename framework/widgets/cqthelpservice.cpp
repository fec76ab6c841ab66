#include "framework/widgets/cqthelpservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"

namespace {

bool StartDetached(const std::string &program, const std::vector<std::string> &args)
{
    QStringList arguments;
    for (const std::string &arg : args)
        arguments << QFile::decodeName(arg.c_str());
    return QProcess::startDetached(QFile::decodeName(program.c_str()), arguments);
}

bool IsFileIn(const QString &dir, const QString &name, QString &found)
{
    if (dir.isEmpty())
        return false;
    const QFileInfo info(QDir(dir), name);
    if (!info.isFile())
        return false;
    found = info.absoluteFilePath();
    return true;
}

} // namespace

CQtHelpService::CQtHelpService(IUserPrompt &prompt, Starter starter)
    : m_prompt(prompt), m_starter(starter ? std::move(starter) : Starter(&StartDetached))
{
}

std::pair<std::string, std::vector<std::string>> CQtHelpService::ViewerFor(const std::string &path)
{
    for (const char *viewer : {"winhlp32", "xdg-open"}) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(viewer));
        if (!found.isEmpty())
            return {QFile::encodeName(found).toStdString(), {path}};
    }
    return {};
}

bool CQtHelpService::ShowHelp(const std::string &helpFile, HelpCommand command)
{
    // Help on help has no file of its own here: the viewer's own help is the file's.
    (void)command;
    char found[kvPathBufSize];
    if (helpFile.empty() || kvTdirFindFile(helpFile.c_str(), found) != kvOk) {
        m_prompt.Message(FormatText(kNotFound, {helpFile}), PromptIcon::Exclamation);
        return false;
    }
    const auto [program, args] = ViewerFor(found);
    if (program.empty()) {
        m_prompt.Message(FormatText(kNoViewer, {helpFile}), PromptIcon::Error);
        return false;
    }
    if (!m_starter(program, args)) {
        m_prompt.Message(FormatText(kCannotStart, {helpFile, program}), PromptIcon::Error);
        return false;
    }
    return true;
}

std::string CQtHelpService::FindKeywordHelpFile(const std::string &helpFile)
{
    if (helpFile.empty())
        return {};
    const QString name = QFile::decodeName(helpFile.c_str());
    QString found;
    if (IsFileIn(QCoreApplication::applicationDirPath(), name, found) || IsFileIn(QDir::currentPath(), name, found))
        return QFile::encodeName(found).toStdString();
    char tdir[kvPathBufSize];
    if (kvTdirFindFile(helpFile.c_str(), tdir) == kvOk)
        return tdir;
    for (const QString &dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (IsFileIn(dir, name, found))
            return QFile::encodeName(found).toStdString();
    return {};
}

std::pair<std::string, std::vector<std::string>> CQtHelpService::KeywordViewerFor(const std::string &path,
                                                                                   const std::string &keyword)
{
    auto viewer = ViewerFor(path);
    // winhlp32 takes the keyword; the desktop's opener knows only the file.
    if (!viewer.first.empty() && QFileInfo(QFile::decodeName(viewer.first.c_str())).fileName() == "winhlp32")
        viewer.second.insert(viewer.second.begin(), "-k" + keyword);
    return viewer;
}

bool CQtHelpService::StartKeywordHelp(const std::string &helpFile, const std::string &keyword)
{
    const std::string found = FindKeywordHelpFile(helpFile);
    if (found.empty())
        return false;
    const auto [program, args] = KeywordViewerFor(found, keyword);
    return !program.empty() && m_starter(program, args);
}
