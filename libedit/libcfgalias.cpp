/*
 * Takes a library's alias from the first line of its lib.cfg: the line is read up to a fixed
 * limit, trimmed, and cut after its last separator. Any failure on the way gives an empty string.
 */
#include "libedit/libcfgalias.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

constexpr std::size_t kMaxLine = 254;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

} // namespace

std::string LibCfgAlias(const std::string &directory)
{
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += "lib.cfg";
    struct stat info {};
    // Tested before opening, since opening a FIFO for reading would block until a writer came.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "re"), &std::fclose);
    if (!file)
        return {};
    std::string line;
    // The size is tested first, so no byte past the limit is taken from the file.
    for (int c; line.size() < kMaxLine && (c = std::fgetc(file.get())) != EOF && c != '\n';)
        line.push_back(static_cast<char>(c));
    std::size_t begin = 0, end = line.size();
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    line = line.substr(begin, end - begin);
    // The alias follows the last blank, or with none the last tab.
    std::size_t split = line.rfind(' ');
    // A tab counts only in a line without blanks: "alias\tlib1" gives "lib1", but "alias\tlib 1"
    // gives "1".
    if (split == std::string::npos)
        split = line.rfind('\t');
    if (split == std::string::npos || line.size() < 5 || ::strncasecmp(line.c_str(), "alias", 5) != 0)
        return {};
    return line.substr(split + 1);
}
