/*
 * Builds the text files that make the program known to the desktop and the session bus, and brings
 * the copies under the user's data home up to date. WriteRegistration gets the wanted contents
 * from RegistrationFiles, which puts the program's path through the quoting each Exec line needs,
 * and writes what differs. IsRegisteredSystemWide works the other way round: it reads service
 * files in the given data directories and compares the program they start with this one.
 */
#include "app/registration.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/core/atomicfile.h"

namespace {

namespace fs = std::filesystem;

// The bytes are compared as unsigned char because those of non-ASCII UTF-8 text, 0x80 and up, are
// negative where char is signed and would count as below 0x20.
bool HasControlCharacters(const std::string &text)
{
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

// The file's contents, or none when it cannot be read (missing counts as different).
std::optional<std::string> ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program an Exec line starts: its first word, unquoted as dbus-daemon does for the
// quoting we write (single or double quotes around the word, or none).
std::string FirstExecWord(const std::string &exec)
{
    std::string word;
    char quote = 0;
    for (const char c : exec) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            // A blank ends the word only once there is one, so leading blanks are skipped. From
            // '/opt/a b/q' -Automation the loop keeps the quoted blank and stops at the next,
            // giving /opt/a b/q.
            if (!word.empty())
                break;
        } else {
            word += c;
        }
    }
    return word;
}

bool SameProgram(const std::string &a, const std::string &b)
{
    if (a == b)
        return true;
    std::error_code ec;
    // Two spellings can name one file, through a symbolic link for instance. With the error code a
    // missing file does not throw but counts as another program.
    return fs::equivalent(a, b, ec) && !ec;
}

} // namespace

std::vector<std::string> SystemDataDirectories()
{
    std::vector<std::string> dirs;
    const char *xdg = std::getenv("XDG_DATA_DIRS");
    const std::string list = xdg != nullptr && xdg[0] != '\0' ? xdg : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= list.size()) {
        // The last entry has no colon after it: find gives npos, min turns that into the list's
        // length, and start then passes the end and stops the loop. From /a::b:/c the entries kept
        // are /a and /c, as empty and relative ones are dropped.
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string dir = list.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/')
            dirs.push_back(dir);
        start = end + 1;
    }
    return dirs;
}

bool IsRegisteredSystemWide(const std::string &program, const std::vector<std::string> &dataDirs)
{
    if (program.empty())
        return false;
    for (const std::string &dir : dataDirs) {
        std::ifstream in(dir + "/dbus-1/services/Korvalent.Document.service");
        std::string line;
        // Name and Exec may stand in either order, so both are collected before the test. A file
        // that cannot be opened yields no lines, and the next directory is tried.
        bool named = false;
        std::string exec;
        // A service file is a few short lines; a longer one is not ours to read.
        for (int lines = 0; lines < 100 && std::getline(in, line); ++lines) {
            if (line == "Name=Korvalent.Document")
                named = true;
            else if (line.rfind("Exec=", 0) == 0)
                exec = line.substr(5);
        }
        if (named && !exec.empty() && SameProgram(FirstExecWord(exec), program))
            return true;
    }
    return false;
}

std::string DataHomeDirectory()
{
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

std::string ServiceExecQuoted(const std::string &argument)
{
    // dbus-daemon splits Exec as a shell would; inside single quotes nothing is special.
    std::string quoted = "'";
    // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string DesktopExecQuoted(const std::string &argument)
{
    // Inside double quotes '"', '`', '$' and '\' take a backslash; '%' is doubled. The
    // value is then escaped as every desktop-entry string is ('\' as "\\").
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        // A single percent sign would start a field code, like the %f that RegistrationFiles
        // appends after the quoted path.
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    // The second pass doubles the backslashes of the first: $ becomes \$ and then \\$, and one
    // backslash ends up as four.
    for (const char c : quoted)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

std::optional<std::vector<RegistrationFile>> RegistrationFiles(const std::string &program)
{
    // A newline in the path would end the Exec line and begin another line of the file.
    if (program.empty() || program[0] != '/' || HasControlCharacters(program))
        return std::nullopt;
    std::vector<RegistrationFile> files;
    files.push_back({"dbus-1/services/Korvalent.Document.service",
                     "[D-BUS Service]\n"
                     "Name=Korvalent.Document\n"
                     "Exec=" + ServiceExecQuoted(program) + " -Automation\n"});
    files.push_back({"applications/quondel.desktop",
                     "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Korvalent Project Manager\n"
                     "Comment=Projects of the Tarnwick Office suite\n"
                     "Exec=" + DesktopExecQuoted(program) + " %f\n"
                     "Icon=quondel\n"
                     "Terminal=false\n"
                     "Categories=Development;Electronics;\n"
                     "MimeType=" + std::string(kProjectMimeType) + ";\n"});
    files.push_back({"mime/packages/quondel.xml",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                     "  <mime-type type=\"" + std::string(kProjectMimeType) + "\">\n"
                     "    <comment>Korvalent Project Document</comment>\n"
                     "    <glob pattern=\"*.kpj\"/>\n"
                     "  </mime-type>\n"
                     "</mime-info>\n"});
    return files;
}

bool WriteRegistration(const std::string &dataHome, const std::string &program, std::vector<std::string> &written,
                       std::string &error)
{
    if (dataHome.empty() || dataHome[0] != '/') {
        error = "no data home directory";
        return false;
    }
    const std::optional<std::vector<RegistrationFile>> files = RegistrationFiles(program);
    if (!files) {
        error = "the program's path cannot be registered";
        return false;
    }
    for (const RegistrationFile &file : *files) {
        const std::string path = dataHome + "/" + file.relativePath;
        if (ReadAll(path) == file.contents)
            continue;
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        if (ec) {
            error = "cannot create " + fs::path(path).parent_path().string() + ": " + ec.message();
            return false;
        }
        if (!WriteFileAtomically(path, file.contents, error))
            return false;
        written.push_back(file.relativePath);
    }
    return true;
}
