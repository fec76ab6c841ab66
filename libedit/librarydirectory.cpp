/*
 * Looks into a library directory for the files that describe it: lib.cfg for an alias, sym.lib or
 * sch.lib for the megafile type. Without them the answers fall back to an empty alias and
 * Readonly.
 */
#include "libedit/librarydirectory.h"

#include <cstdio>
#include <memory>
#include <strings.h>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>

namespace {

// The longest first line looked at; the rest of a longer line is not read.
constexpr int kMaxLine = 254;

// path must have room for kvPathBufSize bytes. On success it holds the full file name, which
// GetDefaultAlias then opens; a name that cannot be built counts as no file.
bool IsPlainFileIn(const std::string &directory, const char *base, const char *ext, char *path)
{
    return kvPathMake(path, nullptr, directory.c_str(), base, ext) == kvOk && kvFileTest(path, kvKindFile) == kvOk;
}

bool IsBlankOrTab(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string GetDefaultAlias(const std::string &directory)
{
    char path[kvPathBufSize];
    if (!IsPlainFileIn(directory, "lib", "cfg", path))
        return "";
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path, "re"), std::fclose);
    if (!file)
        return "";
    // Room for 254 characters, the line end and the terminating zero that fgets adds.
    char buffer[kMaxLine + 2];
    if (std::fgets(buffer, sizeof buffer, file.get()) == nullptr)
        return "";
    std::string line(buffer);
    const size_t first = line.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return "";
    size_t last = line.size();
    while (last > first && IsBlankOrTab(line[last - 1]))
        --last;
    line = line.substr(first, last - first);
    size_t split = line.rfind(' ');
    if (split == std::string::npos)
        split = line.rfind('\t');
    // Trailing white space is already gone, so a bare "alias" has nothing to split at and ends
    // here.
    if (split == std::string::npos)
        return "";
    if (line.size() < 5 || strncasecmp(line.c_str(), "alias", 5) != 0)
        return "";
    return line.substr(split + 1);
}

bool IsMegafileDir(const std::string &directory)
{
    char path[kvPathBufSize];
    return IsPlainFileIn(directory, "sym", "lib", path) || IsPlainFileIn(directory, "sch", "lib", path);
}

LibraryType DefaultLibraryType(const std::string &directory)
{
    return IsMegafileDir(directory) ? LibMegafile : LibReadonly;
}
