#include "framework/widgets/cqthelpservice.h"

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
    return Show(helpFile, "");
}

bool CQtHelpService::ShowTopic(const std::string &helpFile, const std::string &topic)
{
    return Show(helpFile, topic);
}

bool CQtHelpService::Show(const std::string &helpFile, const std::string &topic)
{
    char found[kvPathBufSize];
    if (helpFile.empty() || kvTdirFindFile(helpFile.c_str(), found) != kvOk) {
        m_prompt.Message(FormatText(kNotFound, {helpFile}), PromptIcon::Exclamation);
        return false;
    }
    auto [program, args] = ViewerFor(found);
    if (program.empty()) {
        m_prompt.Message(FormatText(kNoViewer, {helpFile}), PromptIcon::Error);
        return false;
    }
    if (!topic.empty()) {
        if (QFileInfo(QFile::decodeName(program.c_str())).fileName() == QLatin1String("winhlp32")) {
            args.insert(args.begin(), "-k" + topic);
        } else {
            QUrl url = QUrl::fromLocalFile(QFileInfo(QFile::decodeName(found)).absoluteFilePath());
            url.setFragment(QString::fromStdString(topic));
            args = {url.toString(QUrl::FullyEncoded).toStdString()};
        }
    }
    if (!m_starter(program, args)) {
        m_prompt.Message(FormatText(kCannotStart, {helpFile, program}), PromptIcon::Error);
        return false;
    }
    return true;
}
