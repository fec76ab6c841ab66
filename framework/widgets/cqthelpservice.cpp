/*
 * Finds a help file, picks a viewer for it and starts that viewer through m_starter. There are two
 * routes: ShowHelp and ShowTopic go through Show, which tells the user about each failure by a
 * message, while StartKeywordHelp searches more places and reports failure by its result alone.
 * Paths travel as bytes in the file name encoding and become QString just for the calls into Qt.
 */
#include "framework/widgets/cqthelpservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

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

// Sets found on success alone, so a caller can try several directories with the same variable. An
// absolute name is taken as it is, whatever dir says.
bool IsFileIn(const QString &dir, const QString &name, QString &found)
{
    // An empty path would make QDir mean the current directory.
    if (dir.isEmpty())
        return false;
    const QFileInfo info(QDir(dir), name);
    if (!info.isFile())
        return false;
    found = info.absoluteFilePath();
    return true;
}

bool IsWinHelp(const std::string &program)
{
    // Compares the last path component, since ViewerFor returns the full path: "/usr/bin/winhlp32"
    // matches.
    return QFileInfo(QFile::decodeName(program.c_str())).fileName() == QLatin1String("winhlp32");
}

} // namespace

CQtHelpService::CQtHelpService(IUserPrompt &prompt, Starter starter)
    : m_prompt(prompt), m_starter(starter ? std::move(starter) : Starter(&StartDetached))
{
}

std::pair<std::string, std::vector<std::string>> CQtHelpService::ViewerFor(const std::string &path)
{
    // The order is the preference: xdg-open is looked for when winhlp32 is not found.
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
    return Show(helpFile, "");
}

bool CQtHelpService::ShowTopic(const std::string &helpFile, const std::string &topic)
{
    return Show(helpFile, topic);
}

bool CQtHelpService::Show(const std::string &helpFile, const std::string &topic)
{
    char found[kvPathBufSize];
    // The empty name is caught before the lookup, and found is read after kvOk alone.
    if (helpFile.empty() || kvTdirFindFile(helpFile.c_str(), found) != kvOk) {
        m_prompt.Message(FormatText(kNotFound, {helpFile}), PromptIcon::Exclamation);
        return false;
    }
    auto [program, args] = topic.empty() ? ViewerFor(found) : KeywordViewerFor(found, topic);
    if (program.empty()) {
        m_prompt.Message(FormatText(kNoViewer, {helpFile}), PromptIcon::Error);
        return false;
    }
    if (!topic.empty() && !IsWinHelp(program)) {
        // The desktop's opener reaches the topic as the anchor of the HTML help.
        QUrl url = QUrl::fromLocalFile(QFileInfo(QFile::decodeName(found)).absoluteFilePath());
        url.setFragment(QString::fromStdString(topic));
        args = {url.toString(QUrl::FullyEncoded).toStdString()};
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
    // The order of the searches decides which copy wins when several directories hold the file;
    // the program's own directory comes first.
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
    if (!viewer.first.empty() && IsWinHelp(viewer.first))
        viewer.second.insert(viewer.second.begin(), "-k" + keyword);
    return viewer;
}

// False covers a file not found, no viewer and a failed start alike, without a message. Unlike
// ShowTopic, it hands xdg-open the bare file, so the keyword is lost there.
bool CQtHelpService::StartKeywordHelp(const std::string &helpFile, const std::string &keyword)
{
    const std::string found = FindKeywordHelpFile(helpFile);
    if (found.empty())
        return false;
    const auto [program, args] = KeywordViewerFor(found, keyword);
    return !program.empty() && m_starter(program, args);
}
