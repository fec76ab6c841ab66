// plotvane.ini, the schematic editor's search order, rewritten in the primary directory
// from a template: every template line up to the first "dir" line is copied, and the
// "dir" lines are replaced by the project's:
//
//   dir [p] <primary directory>
//   dir [<letter>] <path>            one per library in search order
//   dir [<letter>] <path> (<alias>)  when the library has an alias
//
// The new file is written to a temporary file beside it, flushed to disk and renamed over
// plotvane.ini (keeping its permissions), so the editor never reads half a file; the
// previous file is kept as plotvane.bak.

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>
#include <kvlib/kvtdir.h>

#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"

namespace {

constexpr const char *kUnableToRead = "Unable to read plotvane.ini";
constexpr const char *kUnableToCreateTemp = "Unable to create temporary plotvane.ini file";
constexpr const char *kUnableToWrite = "Unable to write plotvane.ini";

// Only this many characters of a line's first token are compared with "dir".
constexpr int kTokenMax = 126;

void WriteDirLines(FILE *out, const std::string &primary, const CLibraryGroup &libraries)
{
    // Composed in memory and written at once: lists run to many thousands of lines.
    std::string lines = "dir [p] " + primary + "\n";
    for (const auto &entry : libraries.Entries()) {
        // Never a line break into the editor's settings: such entries are refused where
        // they enter, and skipped here should one have got in some other way.
        if (!CPlotvaneLibrary::IsCleanText(entry->GetPath()) ||
            !CPlotvaneLibrary::IsCleanText(entry->GetAlias()))
            continue;
        lines += "dir [";
        lines += entry->GetTypeLetter();
        lines += "] ";
        lines += entry->GetPath();
        if (!entry->GetAlias().empty()) {
            lines += " (";
            lines += entry->GetAlias();
            lines += ')';
        }
        lines += '\n';
    }
    std::fwrite(lines.data(), 1, lines.size(), out);
}

// Copies the template into out, putting the project's lines in place of the first "dir"
// line and everything after it; appends them when the template has none.
void CopyTemplate(FILE *in, FILE *out, const std::string &primary, const CLibraryGroup &libraries)
{
    char token[kTokenMax + 1];
    while (const char *line = kvReadLine(in)) {
        kvStrToken(line, token, sizeof token, " \t\n");
        if (kvStrCaseEqual(token, "dir")) {
            WriteDirLines(out, primary, libraries);
            return;
        }
        std::fputs(line, out);
    }
    WriteDirLines(out, primary, libraries);
}

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Flushes, syncs and closes; false when any of it failed.
bool FinishFile(FILE *file)
{
    bool ok = std::fflush(file) == 0 && !std::ferror(file);
    ok = ::fsync(fileno(file)) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

} // namespace

void CQuondelDoc::WriteSearchOrderFile()
{
    if (!CheckPrimaryDirectory())
        return;

    char templatePath[kvPathBufSize];
    if (kvTdirFindFile("plotvane.ini", templatePath) != kvOk) {
        Prompt().Message(kUnableToRead, PromptIcon::Error);
        return;
    }

    char tempPath[kvPathBufSize];
    if (m_strPrimaryDirectory.size() > kvPathMax) {
        Prompt().Message(kUnableToCreateTemp, PromptIcon::Error);
        return;
    }
    kvStrCopyN(tempPath, m_strPrimaryDirectory.c_str(), sizeof tempPath);
    if (kvFileTempName(tempPath) != kvOk) {
        Prompt().Message(kUnableToCreateTemp, PromptIcon::Error);
        return;
    }

    char target[kvPathBufSize];
    char backup[kvPathBufSize];
    if (kvPathMake(target, nullptr, m_strPrimaryDirectory.c_str(), "plotvane", "ini") != kvOk ||
        kvPathMake(backup, nullptr, m_strPrimaryDirectory.c_str(), "plotvane", "bak") != kvOk) {
        kvFileRemove(tempPath, kvKindFile);
        Prompt().Message(kUnableToRead, PromptIcon::Error);
        return;
    }
    struct stat previous;
    const bool hadTarget = ::stat(target, &previous) == 0 && S_ISREG(previous.st_mode);
    if (hadTarget)
        kvFileCopy(target, backup); // a failed backup does not stop the rewrite

    FILE *in = std::fopen(templatePath, "r");
    FILE *out = in != nullptr ? std::fopen(tempPath, "w") : nullptr;
    if (in == nullptr || out == nullptr) {
        if (in != nullptr)
            std::fclose(in);
        kvFileRemove(tempPath, kvKindFile);
        Prompt().Message(kUnableToRead, PromptIcon::Error);
        return;
    }
    CopyTemplate(in, out, m_strPrimaryDirectory, m_libraries);
    const bool readOk = !std::ferror(in);
    std::fclose(in);
    // The temporary file is private to us; the result gets the old file's permissions, or
    // those of any new file.
    ::fchmod(fileno(out), hadTarget ? previous.st_mode & 07777 : NewFileMode());
    const bool written = FinishFile(out);

    if (!readOk || !written || std::rename(tempPath, target) != 0) {
        kvFileRemove(tempPath, kvKindFile);
        Prompt().Message(readOk ? kUnableToWrite : kUnableToRead, PromptIcon::Error);
    }
}
