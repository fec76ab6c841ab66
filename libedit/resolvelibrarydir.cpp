/*
 * Finds a library directory by joining each root with the directory name and taking the first
 * result that exists on disk. ResolveLibraryDir splits the vendor roots and tries them in order,
 * then does the same with TDIR, and otherwise falls back on a path that was not found. A returned
 * path is therefore no proof that the directory exists.
 */
#include "libedit/resolvelibrarydir.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>

#include "framework/core/filepaths.h"

namespace {

std::string TrimmedRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n' || text.back() == '\v' || text.back() == '\f'))
        text.pop_back();
    return text;
}

// Order is kept, since earlier roots win: "/a;;/b;" gives "/a" and "/b".
std::vector<std::string> SplitRoots(std::string_view roots)
{
    std::vector<std::string> pieces;
    while (!roots.empty()) {
        const size_t end = roots.find(';');
        const std::string_view piece = roots.substr(0, end);
        if (!piece.empty())
            pieces.emplace_back(piece);
        if (end == std::string_view::npos)
            break;
        roots.remove_prefix(end + 1);
    }
    return pieces;
}

bool Fits(const std::string &path)
{
    return !path.empty() && path.size() <= kvPathMax;
}

// The absolute form, or the text as it is when it cannot be made absolute.
std::string Absolute(const std::string &path)
{
    if (!Fits(path))
        return path;
    return FullPath(path).value_or(path);
}

std::optional<std::string> FirstExisting(const std::vector<std::string> &roots, const std::string &directory,
                                         std::string *last)
{
    for (const std::string &root : roots) {
        // Plain joining means a root must bring its own slash: "/opt/v/" and "lib " give
        // "/opt/v/lib", but "/opt/v" would give "/opt/vlib".
        std::string candidate = TrimmedRight(root + directory);
        if (!Fits(candidate))
            continue; // skipped: cutting it down would name another directory
        // Recorded before the disk test, so that after a failed search it holds the last candidate
        // that fitted.
        if (last)
            *last = candidate;
        if (IsDirectory(candidate)) // Fits, checked above
            return Absolute(candidate);
    }
    return std::nullopt;
}

} // namespace

std::string ResolveLibraryDir(const std::string &roots, const std::string &directory)
{
    std::string last = directory;
    if (std::optional<std::string> found = FirstExisting(SplitRoots(roots), directory, &last))
        return *found;
    const char *tdir = std::getenv("TDIR");
    if (tdir != nullptr) {
        // Passing nullptr keeps TDIR candidates from replacing the vendor candidate that the
        // fallback reports.
        if (std::optional<std::string> found = FirstExisting(SplitRoots(tdir), directory, nullptr))
            return *found;
    }
    return Absolute(last);
}
