/*
 * Searches directory trees for places where missing libraries may now be, and ranks what it finds
 * for each library. The search object indexes the missing libraries by the last component of their
 * paths, then takes directories from one queue: each is listed, offered to the libraries that
 * share its last name, and its subdirectories join the end of the queue. Ranking runs once the
 * queue is empty or a limit has stopped the search. The remaining functions get the starting
 * directories from text or from the settings, and word a failed directory for the user.
 */
#include "project/libraryfinder.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QFile>
#include <QSettings>

#include <kvlib/kvresult.h>

#include "framework/core/cleantext.h"
#include "framework/core/filepaths.h"
#include "framework/core/programstart.h"
#include "framework/core/settingsstore.h"
#include "project/libraryrules.h"

namespace {

// The path's components, without empty ones ("/a//b/" is a, b).
std::vector<std::string_view> Components(std::string_view path)
{
    // The parts are views into path, so its text must outlive them.
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start < path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Counts equal components from the end, stopping at the first difference: /old/cad/ttl and
// /new/CAD/ttl give 2.
int MatchingTrailingComponents(const std::vector<std::string_view> &a, const std::vector<std::string_view> &b)
{
    int count = 0;
    for (auto x = a.rbegin(), y = b.rbegin(); x != a.rend() && y != b.rend(); ++x, ++y) {
        if (!SameTextIgnoringCase(*x, *y))
            break;
        ++count;
    }
    return count;
}

// What a directory's listing shows of a library in it.
struct LibraryKinds {
    bool symDir = false;
    bool schDir = false;
    bool megafiles = false; // sym.lib or sch.lib
};

// A cheap test on the listing alone, which spares most directories the full disk test in Propose.
bool HoldsKind(const LibraryKinds &kinds, LibraryType type)
{
    switch (type) {
    case LibReadonly: return kinds.symDir;
    case LibWriteable: return kinds.symDir || kinds.schDir;
    case LibMegafile: return kinds.megafiles;
    default: return false;
    }
}

struct DirCloser {
    void operator()(DIR *dir) const { closedir(dir); }
};

// A root has depth 0. With maxDepth 2, directories at depth 2 are still read but queue nothing
// below them.
struct Pending {
    std::string path;
    int depth;
};

// Good for one Run, which moves the result out. The missing list and the limits are held by
// reference and must outlive the search.
class CLibrarySearch {
public:
    CLibrarySearch(const std::vector<MissingLibrary> &missing, const LibraryFinderLimits &limits)
        : m_missing(missing), m_limits(limits)
    {
        // One list for each missing library, also for those skipped below, so that candidates keep
        // the indexes of missing.
        m_result.candidates.resize(missing.size());
        for (size_t i = 0; i < missing.size(); ++i) {
            const MissingLibrary &library = missing[i];
            if (library.type != LibReadonly && library.type != LibWriteable && library.type != LibMegafile)
                continue;
            // Skipped types add nothing here, so the two indexes can differ: if library 0 is
            // skipped, library 1 is stored as {1, 0}.
            m_components.push_back(Components(library.path));
            const auto &parts = m_components.back();
            if (!parts.empty())
                m_byLastName[CaseFoldedText(parts.back())].push_back({i, m_components.size() - 1});
        }
    }

    LibraryFinderResult Run(const std::vector<std::string> &roots)
    {
        // With no name to look for, no directory is read.
        if (m_byLastName.empty())
            return std::move(m_result);
        for (const std::string &root : roots) {
            std::string start = root;
            // "/parts//" becomes "/parts", while "/" keeps its only slash.
            while (start.size() > 1 && start.back() == '/')
                start.pop_back();
            if (!start.empty())
                m_queue.push_back({start, 0});
        }
        // Breadth first: when a limit stops the search, the shallow places have been seen.
        while (!m_queue.empty()) {
            // A proceed that returns false ends the search just as the directory limit does, and
            // what was found so far is still ranked. An empty proceed is not called.
            if (m_result.directoriesRead >= m_limits.maxDirectories || (m_limits.proceed && !m_limits.proceed())) {
                m_result.stoppedAtLimit = true;
                break;
            }
            // Moved out before the pop, which destroys the front element; Read then adds to the
            // same queue.
            const Pending next = std::move(m_queue.front());
            m_queue.pop_front();
            Read(next);
        }
        for (auto &candidates : m_result.candidates)
            Rank(candidates);
        return std::move(m_result);
    }

private:
    // Marks the directory as read; false when it was read before (a second way to it).
    bool FirstVisit(const struct stat &status)
    {
        // Device and inode identify a directory whatever path led to it, so a link back to a
        // parent cannot make the search go round for ever.
        return m_visited.insert({status.st_dev, status.st_ino}).second;
    }

    void Unreadable(const std::string &path, int error)
    {
        // The first maxUnreadable failures keep their path and error; later ones are only counted.
        if (m_result.unreadable.size() < m_limits.maxUnreadable)
            m_result.unreadable.push_back({path, error});
        else
            ++m_result.moreUnreadable;
    }

    void Read(const Pending &pending)
    {
        std::unique_ptr<DIR, DirCloser> dir(opendir(pending.path.c_str()));
        if (!dir) {
            Unreadable(pending.path, errno);
            return;
        }
        struct stat status {};
        if (fstat(dirfd(dir.get()), &status) != 0) {
            Unreadable(pending.path, errno);
            return;
        }
        // A directory reached a second time is neither counted nor proposed again, so only the
        // first path to it can become a candidate.
        if (!FirstVisit(status))
            return;
        ++m_result.directoriesRead;

        LibraryKinds kinds;
        std::vector<std::string> subdirectories;
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // must be zero before the call.
        errno = 0;
        while (const dirent *entry = readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const bool directory = IsDirectory(dirfd(dir.get()), *entry);
            if (directory && name == "sym")
                kinds.symDir = true;
            else if (directory && name == "sch")
                kinds.schDir = true;
            else if (!directory && (name == "sym.lib" || name == "sch.lib"))
                kinds.megafiles = true;
            // A library's own sym and sch hold its names, not further libraries.
            if (directory && name != "sym" && name != "sch" && pending.depth < m_limits.maxDepth)
                subdirectories.push_back(entry->d_name);
            // Cleared again because the calls above, such as a failed query of a broken link, may
            // have set it.
            errno = 0;
        }
        // The entries listed before a failure are still used below.
        if (errno != 0)
            Unreadable(pending.path, errno);
        Propose(pending.path, kinds);
        // readdir gives no fixed order; sorting makes the outcome repeatable when a limit cuts the
        // search short.
        std::sort(subdirectories.begin(), subdirectories.end());
        for (const std::string &name : subdirectories) {
            // No more waits in the queue than could still be read: a directory of a million
            // subdirectories costs no million paths.
            if (m_result.directoriesRead + m_queue.size() >= m_limits.maxDirectories) {
                // With a limit of 100, 40 read and 60 waiting, this directory's remaining names
                // are dropped, but Run goes on with those that wait.
                m_result.stoppedAtLimit = true;
                break;
            }
            std::string path = JoinPath(pending.path, name);
            // A longer path cannot be a library's, and nothing below it can either.
            if (path.size() <= static_cast<size_t>(kvPathMax))
                m_queue.push_back({std::move(path), pending.depth + 1});
        }
    }

    // A directory, or a link to one (followed); an entry that cannot be queried is not.
    static bool IsDirectory(int dirFd, const dirent &entry)
    {
        // The type from the listing saves a query per entry; only links and file systems that
        // report no type need one.
        if (entry.d_type == DT_DIR)
            return true;
        if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
            return false;
        struct stat status {};
        return fstatat(dirFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
    }

    void Propose(const std::string &path, const LibraryKinds &kinds)
    {
        if (!kinds.symDir && !kinds.schDir && !kinds.megafiles)
            return;
        const std::vector<std::string_view> parts = Components(path);
        if (parts.empty())
            return;
        // The last component must match but for case, so a library whose own directory was renamed
        // is not found.
        const auto found = m_byLastName.find(CaseFoldedText(parts.back()));
        if (found == m_byLastName.end())
            return;
        // Several missing libraries may end in the same name, and one directory can be proposed to
        // each of them.
        for (const auto &[index, componentsIndex] : found->second) {
            const MissingLibrary &library = m_missing[index];
            // A path with a line break or another control character cannot be a library's.
            if (!HoldsKind(kinds, library.type) || path == library.path || !IsCleanText(path))
                continue;
            // The type's own test, so that taking the proposal makes the library present.
            if (TestLibraryOnDisk(library.type, path) != LibraryAbsence::Present)
                continue;
            m_result.candidates[index].push_back(
                {path, MatchingTrailingComponents(m_components[componentsIndex], parts)});
        }
    }

    void Rank(std::vector<LibraryCandidate> &candidates) const
    {
        // More matching components win, then the shorter path, then byte order. For /old/cad/ttl,
        // /new/cad/ttl (2) comes before /ttl (1).
        std::sort(candidates.begin(), candidates.end(), [](const LibraryCandidate &a, const LibraryCandidate &b) {
            if (a.matchingComponents != b.matchingComponents)
                return a.matchingComponents > b.matchingComponents;
            if (a.path.size() != b.path.size())
                return a.path.size() < b.path.size();
            return a.path < b.path;
        });
        // Cut only after sorting, so that the best ones stay.
        if (candidates.size() > m_limits.maxCandidates)
            candidates.resize(m_limits.maxCandidates);
    }

    const std::vector<MissingLibrary> &m_missing;
    const LibraryFinderLimits &m_limits;
    LibraryFinderResult m_result;
    // The missing libraries' components (views into m_missing's paths), and which libraries
    // end in a name: (index into m_missing, index into m_components).
    std::deque<std::vector<std::string_view>> m_components;
    std::unordered_map<std::string, std::vector<std::pair<size_t, size_t>>> m_byLastName;
    std::deque<Pending> m_queue;
    std::set<std::pair<dev_t, ino_t>> m_visited;
};

} // namespace

LibraryFinderResult FindLibraries(const std::vector<MissingLibrary> &missing, const std::vector<std::string> &roots,
                                  const LibraryFinderLimits &limits)
{
    return CLibrarySearch(missing, limits).Run(roots);
}

// Blanks around a piece are dropped, those inside it kept, and empty or repeated pieces skipped: "
// /a ; ;/b c;/a" gives "/a" and "/b c".
std::vector<std::string> SplitSearchRoots(const std::string &list)
{
    constexpr const char *kBlanks = " \t\r\n\v\f";
    std::vector<std::string> roots;
    size_t start = 0;
    while (start <= list.size()) {
        // Without a further ';' find returns npos, which min turns into the end of the list.
        const size_t end = std::min(list.find(';', start), list.size());
        const std::string piece = list.substr(start, end - start);
        const size_t first = piece.find_first_not_of(kBlanks);
        if (first != std::string::npos) {
            std::string root = piece.substr(first, piece.find_last_not_of(kBlanks) - first + 1);
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(std::move(root));
        }
        start = end + 1;
    }
    return roots;
}

std::vector<std::string> LibrarySearchRootsSetting()
{
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return {};
    const QSettings settings(store, QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("Libraries/SearchRoots"));
    // QSettings gives a list for a value written with commas; each piece may hold ';' too.
    std::vector<std::string> roots;
    // SplitSearchRoots drops repeats within one piece only, hence the second check across pieces:
    // "/a;/b,/a" gives /a and /b.
    for (const QString &piece : value.toStringList())
        for (std::string &root : SplitSearchRoots(QFile::encodeName(piece).toStdString()))
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(std::move(root));
    return roots;
}

UserMessage UnreadableDirectoryMessage(const UnreadableSearchDirectory &directory)
{
    std::string reason = SystemErrorText(directory.errorNumber);
    // An error without a system text still shows its number, as in "error 5".
    if (reason.empty())
        reason = "error " + std::to_string(directory.errorNumber);
    return UserMessage(kUnreadableDirectoryFormat, {directory.path, reason});
}
