/*
 * Finds a help file and opens it in an external viewer, winhlp32 or the desktop's opener. Show
 * tries the file's language variant before the file itself and reports failures through the
 * prompt; once the viewer has started, ReportEnd is the callback for how it ended.
 * StartKeywordHelp searches more directories and stays silent, returning only whether the start
 * succeeded. Both start the viewer through m_starter, which the constructor's caller may supply.
 */
#include "framework/widgets/cqthelpservice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <cstring>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"

namespace {

bool IsFileIn(const QString &dir, const QString &name, QString &found)
{
    if (dir.isEmpty())
        return false;
    // An absolute name makes QFileInfo disregard dir, so such a file is found whichever directory
    // is asked first.
    const QFileInfo info(QDir(dir), name);
    if (!info.isFile())
        return false;
    found = info.absoluteFilePath();
    return true;
}

bool IsWinHelp(const std::string &program)
{
    // Only the file name is compared, because ViewerFor gives the full path of the program it
    // found.
    return QFileInfo(QFile::decodeName(program.c_str())).fileName() == QLatin1String("winhlp32");
}

} // namespace

CQtHelpService::CQtHelpService(IUserPrompt &prompt, Starter starter) : m_prompt(prompt), m_starter(std::move(starter))
{
    if (!m_starter)
        m_starter = [this](const std::string &program, const std::vector<std::string> &args, ProgramEnded ended,
                           std::optional<Reason> &reason) {
            return StartChildProgram(m_viewers, program, args, std::move(ended), reason);
        };
}

std::string CQtHelpService::LocalizedName(const std::string &helpFile, const std::string &abbreviation)
{
    if (abbreviation.empty())
        return helpFile;
    const size_t slash = helpFile.find_last_of("/\\");
    const size_t dot = helpFile.rfind('.');
    // The abbreviation goes before the extension: "help/pm.hlp" with "de" gives "help/pm.de.hlp".
    // A dot in a directory name, or one that opens the file name, starts no extension, so "a.b/pm"
    // becomes "a.b/pm.de" and "a/.pm" becomes "a/.pm.de".
    if (dot == std::string::npos || dot == 0 || (slash != std::string::npos && dot < slash + 2))
        return helpFile + "." + abbreviation;
    return helpFile.substr(0, dot) + "." + abbreviation + helpFile.substr(dot);
}

std::pair<std::string, std::vector<std::string>> CQtHelpService::ViewerFor(const std::string &path)
{
    // winhlp32 wins where both are installed. With neither, the program name comes back empty,
    // which callers must test before starting anything.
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
    const std::string localized = LocalizedName(helpFile, m_strLanguage);
    const bool inLanguage = !helpFile.empty() && localized != helpFile && kvTdirFindFile(localized.c_str(), found) == kvOk;
    // The second lookup runs only when the language variant was not found, so found holds the path
    // of whichever lookup succeeded.
    if (!inLanguage && (helpFile.empty() || kvTdirFindFile(helpFile.c_str(), found) != kvOk)) {
        m_prompt.Show(UserMessage(kNotFound, {helpFile}), PromptIcon::Exclamation);
        return false;
    }
    auto [program, args] = topic.empty() ? ViewerFor(found) : KeywordViewerFor(found, topic);
    if (program.empty()) {
        m_prompt.Show(UserMessage(kNoViewer, {helpFile}), PromptIcon::Error);
        return false;
    }
    if (!topic.empty() && !IsWinHelp(program)) {
        // The desktop's opener reaches the topic as the anchor of the HTML help.
        QUrl url = QUrl::fromLocalFile(QFileInfo(QFile::decodeName(found)).absoluteFilePath());
        url.setFragment(QString::fromStdString(topic));
        // Replaces the plain path. Full encoding keeps the topic valid within the URL: "Save as"
        // ends it with "#Save%20as".
        args = {url.toString(QUrl::FullyEncoded).toStdString()};
    }
    const std::string page = QFile::encodeName(QFileInfo(QFile::decodeName(found)).absoluteFilePath()).toStdString();
    std::optional<Reason> reason;
    // The callback may run after Show has returned, so it holds its own copies of page and
    // program. The latter needs an initializer because C++17 cannot capture a structured binding
    // by name.
    const auto ended = [this, page, program = program](const ProgramEnd &end) { ReportEnd(page, program, end); };
    if (!m_starter(program, args, ended, reason)) {
        if (!reason)
            m_prompt.Show(UserMessage(kCannotStart, {helpFile, program}), PromptIcon::Error);
        else
            m_prompt.Show(UserMessage(kCannotStartBecause, {page, program}, ReasonMessage(*reason)), PromptIcon::Error);
        return false;
    }
    return true;
}

void CQtHelpService::ReportEnd(const std::string &path, const std::string &program, const ProgramEnd &end)
{
    if (end.signalled) {
        m_prompt.Show(UserMessage(kViewerKilled, {path, program, std::to_string(end.status)}), PromptIcon::Error);
        return;
    }
    if (end.status == 0)
        return;
    // xdg-open exits with 3 when a tool it needs could not be found; from another viewer 3 is an
    // ordinary failure.
    const bool opener = QFileInfo(QFile::decodeName(program.c_str())).fileName() == QLatin1String("xdg-open");
    if (opener && end.status == 3)
        m_prompt.Show(UserMessage(kViewerFoundNoBrowser, {path, program}), PromptIcon::Error);
    else
        m_prompt.Show(UserMessage(kViewerFailed, {path, program, std::to_string(end.status)}), PromptIcon::Error);
}

std::string CQtHelpService::FindKeywordHelpFile(const std::string &helpFile)
{
    if (helpFile.empty())
        return {};
    const QString name = QFile::decodeName(helpFile.c_str());
    QString found;
    // The first hit wins: the program's directory, the current directory, kvTdirFindFile, and last
    // the directories of PATH.
    if (IsFileIn(QCoreApplication::applicationDirPath(), name, found) || IsFileIn(QDir::currentPath(), name, found))
        return QFile::encodeName(found).toStdString();
    char tdir[kvPathBufSize];
    if (kvTdirFindFile(helpFile.c_str(), tdir) == kvOk)
        return tdir;
    // Empty PATH entries, which a shell takes as the current directory, can be skipped because
    // that directory was searched above.
    for (const QString &dir : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (IsFileIn(dir, name, found))
            return QFile::encodeName(found).toStdString();
    return {};
}

std::pair<std::string, std::vector<std::string>> CQtHelpService::KeywordViewerFor(const std::string &path,
                                                                                   const std::string &keyword)
{
    // For winhlp32 and the keyword "print" the arguments become "-kprint" and then the path. For
    // xdg-open the path stays alone; Show then replaces it with a URL, while StartKeywordHelp
    // passes it as it is.
    auto viewer = ViewerFor(path);
    // winhlp32 takes the keyword; the desktop's opener knows only the file.
    if (!viewer.first.empty() && IsWinHelp(viewer.first))
        viewer.second.insert(viewer.second.begin(), "-k" + keyword);
    return viewer;
}

bool CQtHelpService::StartKeywordHelp(const std::string &helpFile, const std::string &keyword)
{
    // The name is searched as given, without the language variant that Show tries first.
    const std::string found = FindKeywordHelpFile(helpFile);
    if (found.empty())
        return false;
    const auto [program, args] = KeywordViewerFor(found, keyword);
    // Keyword help says nothing to the user, also when the viewer fails.
    std::optional<Reason> reason;
    // The test of program comes first so that the starter is not called without a viewer. True
    // means that the viewer started, not that it showed the topic, since its end is discarded.
    return !program.empty() && m_starter(program, args, [](const ProgramEnd &) {}, reason);
}
