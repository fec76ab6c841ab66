#include "framework/widgets/cqthelpservice.h"

#include <QFile>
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
