#include "framework/core/programstart.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <unistd.h>

namespace {

// The error number behind the text Qt gave for a failed start ("execve: <strerror>", in
// the user's language), or 0 when it names none.
int ErrorNumberOf(const QString &text)
{
    const std::string bytes = text.toStdString();
    for (int error = 1; error < 256; ++error) {
        const char *known = std::strerror(error);
        const size_t length = std::strlen(known);
        if (bytes.size() >= length && bytes.compare(bytes.size() - length, length, known) == 0)
            return error;
    }
    return 0;
}

} // namespace

int StartDetachedProgram(const std::string &program, const std::vector<std::string> &arguments)
{
    if (program.empty())
        return ENOENT;
    // Looked up here, so that a program that is not there is told as the system tells it.
    QString path = QFile::decodeName(program.c_str());
    if (program.find('/') == std::string::npos) {
        path = QStandardPaths::findExecutable(path);
        if (path.isEmpty())
            return ENOENT;
    } else if (::access(program.c_str(), X_OK) != 0) {
        return errno;
    }
    QStringList args;
    for (const std::string &argument : arguments)
        args << QString::fromStdString(argument);
    QProcess process;
    process.setProgram(path);
    process.setArguments(args);
    if (process.startDetached())
        return 0;
    const int error = ErrorNumberOf(process.errorString());
    return error != 0 ? error : -static_cast<int>(process.error()) - 1;
}

std::string SystemErrorText(int error)
{
    if (error <= 0)
        return {};
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (c == static_cast<locale_t>(0))
        return {};
    std::string text = ::strerror_l(error, c);
    ::freelocale(c);
    // glibc's text for a number it does not know.
    if (text.rfind("Unknown error", 0) == 0)
        return {};
    return text;
}

std::string ProgramStartFailure(const std::string &head, int error)
{
    const std::string text = SystemErrorText(error);
    if (text.empty())
        return "Error executing program, CODE=" + std::to_string(error);
    return head + "\n" + text;
}
