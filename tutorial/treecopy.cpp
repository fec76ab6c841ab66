/*
 * Copies a directory tree depth first, keeping links as links and holes in files as holes.
 * CopyDirectoryTree checks the two paths, then CTreeCopier walks the source and calls itself for
 * each subdirectory. A step that fails or sees the cancel flag records the outcome in the shared
 * result and returns false, which its callers pass straight up. What the copy creates is listed in
 * order, so that a cancelled copy can be undone backwards; a failed one keeps the entries it had
 * finished. MeasureTree walks the same way beforehand to give progress its total.
 */
#include "tutorial/treecopy.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/filepaths.h"

namespace {

// Owns the descriptor and closes it on every way out of the scope. A failed open leaves -1, which
// is skipped; a copy of this object would close the same descriptor twice.
struct FdCloser {
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// unique_ptr does not call its deleter for a null pointer, so a failed opendir needs no test here.
struct DirCloser {
    void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;


// The path with links resolved as far as it exists, the rest appended lexically ("." and
// ".." parts of the rest taken into account).
std::string ResolveExisting(const std::string &path)
{
    // Parts are cut off the end until realpath succeeds, and so lie in rest last first. If
    // /data/copy links to /srv/c, then /data/copy/new/deep leaves rest as deep, new and gives
    // /srv/c/new/deep.
    std::string head = path;
    std::vector<std::string> rest;
    for (;;) {
        char real[PATH_MAX];
        if (::realpath(head.empty() ? "." : head.c_str(), real) != nullptr) {
            std::string resolved = real;
            for (auto part = rest.rbegin(); part != rest.rend(); ++part) {
                if (*part == "." || part->empty())
                    continue;
                if (*part == "..") {
                    // "/a/b" goes up to "/a", and "/a" to "/": at position 0 the slash itself is
                    // kept, so the result stays absolute.
                    const std::size_t slash = resolved.find_last_of('/');
                    resolved.erase(slash == 0 ? 1 : slash);
                    continue;
                }
                if (resolved.back() != '/')
                    resolved += '/';
                resolved += *part;
            }
            return resolved;
        }
        // Without this, "a/b/" would be split into "a/b" and an empty last part.
        while (head.size() > 1 && head.back() == '/')
            head.pop_back();
        const std::size_t slash = head.find_last_of('/');
        // A relative name has run out of parts; the empty head makes the next round resolve the
        // current directory.
        if (slash == std::string::npos) {
            rest.push_back(head);
            head.clear();
            continue;
        }
        if (head.size() <= 1)
            return path;
        rest.push_back(head.substr(slash + 1));
        // Cutting "/new" has to leave "/", because an empty head would stand for the current
        // directory.
        head.erase(slash == 0 ? 1 : slash);
    }
}

// Holds the state of one copy: the result, the bytes done and the list of things created. The
// options are kept by reference and have to outlive the object.
class CTreeCopier {
public:
    explicit CTreeCopier(const TreeCopyOptions &options) : m_options(options) {}

    // top: the destination the caller named, which may be a link to a directory.
    bool CopyDirectory(const std::string &source, const std::string &destination, mode_t mode, bool top);

    TreeCopyResult &Result() { return m_result; }
    // Removes what this copy created, last first.
    void RemoveCreated();

private:
    // Relaxed order is enough, as the flag is read for its own value and no other data is passed
    // along with it.
    bool Cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }
    // A cancelled copy stays cancelled (what it made is removed) whatever fails after.
    bool Fail(int error, const std::string &path)
    {
        if (m_result.end == TreeCopyEnd::Cancelled)
            return false;
        m_result.end = TreeCopyEnd::Failed;
        m_result.failure = SystemErrorReason(error);
        m_result.failedPath = path;
        return false;
    }
    bool StopForCancel()
    {
        m_result.end = TreeCopyEnd::Cancelled;
        return false;
    }
    bool CopyFile(const std::string &source, const std::string &destination, const struct stat &status);
    bool CopyLink(const std::string &source, const std::string &destination);
    bool CopyBytes(int in, int out, const std::string &source, const std::string &destination);

    const TreeCopyOptions &m_options;
    TreeCopyResult m_result;
    // Runs over the whole tree and counts holes too, to match the file lengths that MeasureTree
    // adds up.
    std::uint64_t m_done = 0;
    // Files, links and directories that were not there before, in the order made.
    std::vector<std::string> m_created;
};

// Copies into a directory that may exist already, whose other entries stay. Each level keeps its
// source directory open while it descends, so the depth of the tree costs descriptors.
bool CTreeCopier::CopyDirectory(const std::string &source, const std::string &destination, mode_t mode, bool top)
{
    if (Cancelled())
        return StopForCancel();
    struct stat target;
    // Only a directory made here gets its mode set at the end. A source with mode 0555 is made as
    // 0755 less the umask, so that entries can be added, and set to 0555 afterwards.
    bool made = false;
    // lstat sees a link itself, so even one that points nowhere counts as existing and is not
    // taken for a free name.
    if (::lstat(destination.c_str(), &target) != 0) {
        if (errno != ENOENT)
            return Fail(errno, destination);
        // Ours to write into while the copy lasts, whatever the source's bits.
        if (::mkdir(destination.c_str(), (mode & 07777) | S_IRWXU) != 0)
            return Fail(errno, destination);
        // Listed before its contents, so that going through the list backwards empties the
        // directory before removing it.
        m_created.push_back(destination);
        made = true;
    } else if (!S_ISDIR(target.st_mode)) {
        // The top may be a link the user named; below it a link is never written through.
        struct stat followed;
        const bool linkedTop = top && S_ISLNK(target.st_mode) && ::stat(destination.c_str(), &followed) == 0
                               && S_ISDIR(followed.st_mode);
        if (!linkedTop)
            return Fail(ENOTDIR, destination);
    }

    DirHandle dir(::opendir(source.c_str()));
    if (!dir)
        return Fail(errno, source);
    for (;;) {
        // readdir returns null both at the end and on an error; errno tells them apart only if it
        // was cleared before the call.
        errno = 0;
        const dirent *entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0)
                return Fail(errno, source);
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string from = JoinPath(source, entry->d_name);
        const std::string to = JoinPath(destination, entry->d_name);
        struct stat status;
        if (::lstat(from.c_str(), &status) != 0)
            return Fail(errno, from);
        // Stays true for sockets, pipes and devices, which are passed over without failing the
        // copy.
        bool copied = true;
        if (S_ISDIR(status.st_mode))
            copied = CopyDirectory(from, to, status.st_mode, false);
        else if (S_ISLNK(status.st_mode))
            copied = CopyLink(from, to);
        else if (S_ISREG(status.st_mode))
            copied = CopyFile(from, to, status);
        if (!copied)
            return false;
    }
    // A directory made here gets the source's bits once its contents are in.
    if (made && (mode & 07777) != ((mode & 07777) | S_IRWXU))
        ::chmod(destination.c_str(), mode & 07777);
    return true;
}

bool CTreeCopier::CopyLink(const std::string &source, const std::string &destination)
{
    if (Cancelled())
        return StopForCancel();
    if (m_options.fileStarted)
        m_options.fileStarted(source);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(source.c_str(), target, sizeof target - 1);
    if (length < 0)
        return Fail(errno, source);
    // readlink does not terminate the text, which is why the buffer was offered with one byte
    // less. The target is copied as written, so a relative link is read from its new place.
    target[length] = '\0';
    struct stat existing;
    // symlink does not replace an existing entry, so a file or link is removed first; a real
    // directory is refused.
    if (::lstat(destination.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Fail(EISDIR, destination);
        if (::unlink(destination.c_str()) != 0)
            return Fail(errno, destination);
    }
    if (::symlink(target, destination.c_str()) != 0)
        return Fail(errno, destination);
    m_created.push_back(destination);
    return true;
}

// Fills out from in and leaves closing both to the caller. Reads and writes pass explicit offsets,
// because the searches for data and holes move the file position of in.
bool CTreeCopier::CopyBytes(int in, int out, const std::string &source, const std::string &destination)
{
    constexpr off_t kBlock = 1 << 20;
    struct stat status;
    if (::fstat(in, &status) != 0)
        return Fail(errno, source);
    // The file as long as it is now; its holes stay holes: only the parts that SEEK_DATA
    // finds are copied (a file system that knows no holes calls all of a file data), and
    // the copy gets the length at the end, so that a hole at the end stays one too. A hole
    // counts as done.
    off_t size = status.st_size;
    // In the kernel where it can (no copy through our memory), by read and write where not.
    bool inKernel = true;
    std::unique_ptr<char[]> buffer;
    off_t at = 0;
    const auto advance = [this](off_t bytes) {
        m_done += static_cast<std::uint64_t>(bytes);
        if (m_options.bytesCopied)
            m_options.bytesCopied(m_done);
    };
    // Each round skips a hole, then copies the data after it. For 3 MiB with a hole in the second,
    // the first round copies 0 to 1 MiB, the next counts the hole, moves at to 2 MiB and copies up
    // to 3 MiB.
    while (at < size) {
        if (Cancelled())
            return StopForCancel();
        off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            data = size; // nothing but a hole to the end
        else if (data < 0 && errno == EINVAL)
            data = at; // no such seeking here: all of it is data
        else if (data < 0)
            return Fail(errno, source);
        // If the file has grown since fstat, data may begin past the length taken then; the copy
        // keeps to that length.
        data = std::min(data, size);
        off_t hole = data < size ? ::lseek(in, data, SEEK_HOLE) : size;
        // A failed search (-1) or a data range reaching past size ends at size. So hole lies
        // beyond data whenever data is below size, and the round makes progress.
        if (hole <= data || hole > size)
            hole = size;
        if (data > at)
            advance(data - at);
        at = data;
        while (at < hole) {
            if (Cancelled())
                return StopForCancel();
            // At most one block at a time, so the cancel flag is looked at and progress told at
            // least once per MiB.
            const auto want = static_cast<std::size_t>(std::min(kBlock, hole - at));
            ssize_t moved;
            if (inKernel) {
                loff_t from = at;
                loff_t to = at;
                moved = ::copy_file_range(in, &from, out, &to, want, 0);
                if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                    // These errors mean that the call cannot serve this pair of files. Nothing was
                    // moved, so the same range is tried again by read and write, as is the rest of
                    // this file.
                    inKernel = false;
                    continue;
                }
                // The call does not say which side failed: an I/O error is put down to the source,
                // others, such as a full disk, to the destination.
                if (moved < 0)
                    return Fail(errno, errno == EIO ? source : destination);
            } else {
                if (!buffer)
                    buffer = std::make_unique<char[]>(static_cast<std::size_t>(kBlock));
                moved = ::pread(in, buffer.get(), want, at);
                if (moved < 0) {
                    if (errno == EINTR)
                        continue;
                    return Fail(errno, source);
                }
                // pwrite may take less than it was given. If 1000000 of 1048576 bytes go out, the
                // next step writes the other 48576 at offset at + 1000000.
                for (ssize_t written = 0; written < moved;) {
                    const ssize_t step = ::pwrite(out, buffer.get() + written,
                                                  static_cast<std::size_t>(moved - written), at + written);
                    if (step < 0) {
                        if (errno == EINTR)
                            continue;
                        return Fail(errno, destination);
                    }
                    written += step;
                }
            }
            if (moved == 0) {
                // The file got shorter meanwhile: the copy ends where it does.
                size = at;
                // With size now equal to at, the outer loop ends as well, and ftruncate below uses
                // the shorter length.
                break;
            }
            // moved may be less than want; the next round goes on from where this one stopped.
            at += moved;
            advance(moved);
        }
    }
    if (::ftruncate(out, size) != 0)
        return Fail(errno, destination);
    return true;
}

bool CTreeCopier::CopyFile(const std::string &source, const std::string &destination, const struct stat &status)
{
    if (Cancelled())
        return StopForCancel();
    if (m_options.fileStarted)
        m_options.fileStarted(source);
    // O_NOFOLLOW makes the open fail if the source has become a link since CopyDirectory looked at
    // it.
    FdCloser in{::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (in.fd < 0)
        return Fail(errno, source);
    struct stat existing;
    bool replacing = false;
    if (::lstat(destination.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Fail(EISDIR, destination);
        // A link where the file goes is replaced by the file, never written through.
        if (S_ISLNK(existing.st_mode)) {
            if (::unlink(destination.c_str()) != 0)
                return Fail(errno, destination);
        } else {
            // An existing file is overwritten in place and left out of m_created, so neither a
            // failure nor a cancel deletes it. It also keeps its own permissions, since the mode
            // given to open applies to new files.
            replacing = true;
        }
    }
    FdCloser out{::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                        status.st_mode & 0777)};
    if (out.fd < 0)
        return Fail(errno, destination);
    if (!replacing)
        m_created.push_back(destination);
    if (!CopyBytes(in.fd, out.fd, source, destination)) {
        // A file cut off half-way is no copy: it goes (one made afresh, that is).
        if (!replacing && m_result.end != TreeCopyEnd::Cancelled) {
            ::unlink(destination.c_str());
            // The last entry is this file, as CopyBytes adds none. After a cancel the entry stays,
            // and RemoveCreated deletes the file.
            m_created.pop_back();
        }
        return false;
    }
    // Set after the last write, which would otherwise change the modification time again.
    const struct timespec times[2] = {status.st_atim, status.st_mtim};
    ::futimens(out.fd, times);
    return true;
}

void CTreeCopier::RemoveCreated()
{
    // A finished directory has the source's bits again, maybe without write permission.
    for (const std::string &path : m_created) {
        // Going in the order made opens a parent before its children are looked up. Links are left
        // out, as chmod would act on their target.
        struct stat status;
        if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            ::chmod(path.c_str(), (status.st_mode & 07777) | S_IRWXU);
    }
    for (auto path = m_created.rbegin(); path != m_created.rend(); ++path) {
        struct stat status;
        if (::lstat(path->c_str(), &status) != 0)
            continue;
        // rmdir takes only an empty directory, so one that has received something else meanwhile
        // stays and is reported.
        const int rc = S_ISDIR(status.st_mode) ? ::rmdir(path->c_str()) : ::unlink(path->c_str());
        // The first failure is the one kept, and removal goes on with the rest. errno is saved at
        // once, since building the reason could change it.
        if (rc != 0 && !m_result.cleanupFailure) {
            const int error = errno;
            m_result.cleanupFailure = Reason{kTreeCopyNotRemoved, {*path, std::strerror(error)}, error};
        }
    }
    m_created.clear();
}

// An estimate for progress: what cannot be opened or examined is left out without an error, and
// the copy reports such trouble itself when it gets there.
void Measure(const std::string &dir, TreeSize &size)
{
    DirHandle handle(::opendir(dir.c_str()));
    if (!handle)
        return;
    while (const dirent *entry = ::readdir(handle.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const std::string path = JoinPath(dir, entry->d_name);
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            Measure(path, size);
        } else if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
            // Links count as files because CopyLink announces them like files, but they add no
            // bytes.
            ++size.files;
            if (S_ISREG(status.st_mode))
                size.bytes += static_cast<std::uint64_t>(status.st_size);
        }
    }
}

} // namespace

TreeSize MeasureTree(const std::string &source)
{
    TreeSize size;
    Measure(source, size);
    return size;
}

bool DestinationInsideSource(const std::string &source, const std::string &destination)
{
    // Resolving both paths finds a destination that leads into the source through a link, even if
    // its last parts do not exist yet.
    const std::string from = ResolveExisting(source);
    const std::string to = ResolveExisting(destination);
    if (to == from)
        return true;
    // The closing slash keeps siblings apart: /a/tutor does not begin with /a/tut/, though it
    // begins with /a/tut.
    const std::string prefix = from.back() == '/' ? from : from + '/';
    return to.compare(0, prefix.size(), prefix) == 0;
}

TreeCopyResult CopyDirectoryTree(const std::string &source, const std::string &destination,
                                 const TreeCopyOptions &options)
{
    CTreeCopier copier(options);
    const auto failed = [](int error, const std::string &path) {
        return TreeCopyResult{TreeCopyEnd::Failed, SystemErrorReason(error), path, std::nullopt};
    };
    // Tested before anything is made: a copy into its own source would meet its own output while
    // reading and go on descending.
    if (DestinationInsideSource(source, destination))
        return failed(EINVAL, destination);
    struct stat status;
    // stat follows links, so the source may be a link to a directory, and the mode passed on is
    // that directory's.
    if (::stat(source.c_str(), &status) != 0)
        return failed(errno, source);
    if (!S_ISDIR(status.st_mode))
        return failed(ENOTDIR, source);
    if (copier.CopyDirectory(source, destination, status.st_mode, true))
        copier.Result().end = TreeCopyEnd::Copied;
    else if (copier.Result().end == TreeCopyEnd::Cancelled)
        copier.RemoveCreated();
    return copier.Result();
}
