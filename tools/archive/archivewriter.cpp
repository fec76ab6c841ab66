/*
 * Stores a project's directories, project file and manifest in a compressed tar or zip file
 * through libarchive. WriteProjectArchive resolves the paths, refuses a bad destination, has
 * PlanTree list the entries, and then lets CWriter store them one by one inside
 * WriteFileAtomically's callback. The whole plan is made before the first byte is written, since
 * the manifest goes in first yet lists the directories left out, and progress needs totals.
 * Failures travel as a Reason; a cancelled run is told apart by its ArchiveResult.
 */
#include "tools/archive/archivewriter.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/core/atomicfile.h"
#include "project/cplotvanelibrary.h"

namespace fs = std::filesystem;

namespace {

// The unit of reading, and so also the step between two looks at the cancel flag and two progress
// reports within a file.
constexpr size_t kBlock = 256 * 1024;

// Text is an entry made in memory, with no file behind it.
enum class Kind { Directory, File, Symlink, Text };

struct Planned {
    Kind kind;
    std::string source; // on disk (Text: the contents)
    std::string name;   // in the archive
    // Counts only towards the progress total; the header takes a file's size from the opened file.
    // It stays 0 for directories, links and files whose size could not be read.
    std::uint64_t size = 0; // a file's bytes when planned (Text: the contents')
};

// The length is compared first, as text.size() - n would wrap around for a shorter text. Case
// matters: "A.ZIP" does not end with ".zip".
bool EndsWith(const std::string &text, const char *end)
{
    const size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool IsZip(const std::string &path)
{
    return EndsWith(path, ".zip");
}

// The directory's real path, or the path as given when it cannot be resolved.
fs::path RealPath(const fs::path &path)
{
    std::error_code ec;
    // The weak form resolves the part of the path that exists and appends the rest, so a directory
    // that is not there yet can still be compared.
    const fs::path real = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : real;
}

// Compares text, so both paths have to be resolved the same way first. The added slash keeps
// "/work/app2" from counting as inside "/work/app"; the directory itself does count.
bool IsInside(const fs::path &path, const fs::path &dir)
{
    const std::string p = path.string();
    std::string d = dir.string();
    if (!d.empty() && d.back() != '/')
        d += '/';
    return p == dir.string() || p.compare(0, d.size(), d) == 0;
}

Reason CannotRead(const fs::path &dir, const std::error_code &ec)
{
    return Reason{kArchiveDirectoryUnreadable, {dir.string(), ec.message()}, ec.value()};
}

// A failure the archive library tells with its own text (none: "unknown error").
Reason LibraryFailure(const MessageId &id, std::vector<std::string> args, const char *text)
{
    if (text == nullptr)
        return Reason::Because(id, std::move(args), Reason{kArchiveUnknownError, {}});
    args.emplace_back(text);
    return Reason{id, std::move(args)};
}

// Adds the tree under root (its entries named prefix + relative path), never following a
// symbolic link; sorted, so that two runs over the same tree store it in the same order.
// A directory that cannot be opened fails the plan, or with skip is left out (with all
// below it) and added to skipped; the top of the tree always has to be readable.
bool PlanTree(const fs::path &root, const std::string &prefix, std::vector<Planned> &plan, const ArchiveNoteFn &note,
              bool skip, std::vector<UnreadableDirectory> &skipped, std::optional<Reason> &error)
{
    // Kept apart from plan so that the sort below touches this tree only: the manifest stays in
    // front and the trees keep their order.
    std::vector<Planned> found;
    // Each directory is walked on its own, so that one that cannot be opened or read is
    // seen as such (a failing recursive increment only ends the walk).
    std::vector<fs::path> pending{root};
    while (!pending.empty()) {
        const fs::path dir = pending.back();
        pending.pop_back();
        // The root is handled by itself because its path relative to itself is ".", which would
        // give "project/./".
        const std::string dirName = dir == root ? prefix + "/" : prefix + "/" + dir.lexically_relative(root).string() + "/";
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec) {
            if (!skip || dir == root) {
                error = CannotRead(dir, ec);
                return false;
            }
            skipped.push_back({dir.string(), dirName, ec.message()});
            if (note)
                note("left out " + dir.string() + ": " + ec.message());
            continue;
        }
        // Added only once the directory has opened, so one that is left out has no entry in the
        // archive.
        found.push_back({Kind::Directory, dir.string(), dirName});
        // A failing increment also ends the loop, with ec set; the test after the loop tells that
        // from a normal end.
        for (const fs::directory_iterator end; it != end; it.increment(ec)) {
            const fs::path path = it->path();
            const std::string name = prefix + "/" + path.lexically_relative(root).string();
            // Looks at the link, not its target: a link to a directory is stored as a link and not
            // walked, so links cannot lead the walk in circles.
            const fs::file_status status = it->symlink_status(ec);
            if (ec) {
                // Fails the plan even with skip, which covers only directories that cannot be
                // opened.
                error = Reason{kArchiveCannotExamine, {path.string(), ec.message()}, ec.value()};
                return false;
            }
            switch (status.type()) {
            case fs::file_type::directory: pending.push_back(path); break;
            case fs::file_type::regular: {
                const std::uintmax_t size = it->file_size(ec);
                // A size that cannot be read is no failure yet; the file is opened in Store, which
                // gives the reason if that fails.
                found.push_back({Kind::File, path.string(), name, ec ? 0 : static_cast<std::uint64_t>(size)});
                ec.clear();
                break;
            }
            case fs::file_type::symlink: found.push_back({Kind::Symlink, path.string(), name}); break;
            default:
                if (note)
                    note("left out " + path.string() + ": not a regular file, directory or symbolic link");
                break;
            }
        }
        // Ended by a failure to read the directory's next entry: part of it would be missing.
        if (ec) {
            // Not skipped even with skip, since some of the directory's entries are already in
            // found.
            error = CannotRead(dir, ec);
            return false;
        }
    }
    // Compares bytes, which also puts a directory before its contents: "project/src/" is the
    // beginning of "project/src/a.c".
    std::sort(found.begin(), found.end(), [](const Planned &a, const Planned &b) { return a.name < b.name; });
    plan.insert(plan.end(), found.begin(), found.end());
    return true;
}

// A library's name in the archive: its number and the last part of its path.
std::string LibraryName(size_t number, const std::string &path)
{
    // "/opt/gfx/" has an empty last part, so the name comes from its parent path: as library 2 it
    // becomes "libraries/2-gfx". For "/" both are empty and "library" is used. The number keeps
    // two libraries with the same last part separate.
    std::string base = fs::path(path).lexically_normal().filename().string();
    if (base.empty() || base == "." || base == "..")
        base = fs::path(path).lexically_normal().parent_path().filename().string();
    if (base.empty())
        base = "library";
    return "libraries/" + std::to_string(number) + "-" + base;
}

struct ArchiveDeleter {
    void operator()(struct archive *a) const { archive_write_free(a); }
};
struct EntryDeleter {
    void operator()(struct archive_entry *e) const { archive_entry_free(e); }
};

// Stores planned entries into an open archive and counts their bytes. It owns neither the archive
// nor the progress function, so both must outlive it. The caller sets totals, index and name
// through Progress() before calling Store.
class CWriter {
public:
    CWriter(struct archive *a, const std::atomic<bool> *cancel, const ArchiveProgressFn &progress)
        : m_archive(a), m_cancel(cancel), m_progressFn(progress)
    {
    }

    // The progress as the entry starts; Store() moves its bytes on.
    ArchiveProgress &Progress() { return m_progress; }

    // A null flag means that the run cannot be cancelled.
    bool Cancelled() const { return m_cancel != nullptr && m_cancel->load(); }

    // Stores one entry; false with the reason (or on cancel, with none).
    bool Store(const Planned &item, std::optional<Reason> &error)
    {
        std::unique_ptr<struct archive_entry, EntryDeleter> entry(archive_entry_new());
        archive_entry_copy_pathname(entry.get(), item.name.c_str());
        int fd = -1;
        // There is no file to stat, so the type, permissions, size and time are set by hand.
        if (item.kind == Kind::Text) {
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            archive_entry_set_size(entry.get(), static_cast<la_int64_t>(item.source.size()));
            archive_entry_set_mtime(entry.get(), ::time(nullptr), 0);
        } else {
            struct stat st {};
            if (item.kind == Kind::File) {
                // Opened without following a link that took the file's place meanwhile.
                fd = ::open(item.source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                // Examines the opened descriptor, not the path, so type and size belong to the
                // very file that is read below.
                if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
                    // Saved at once, because later calls may change errno.
                    const int number = errno;
                    error = fd < 0 ? Reason{kArchiveCannotRead, {item.source, std::strerror(number)}, number}
                                   : Reason{kArchiveReadNotRegular, {item.source}};
                    if (fd >= 0)
                        ::close(fd);
                    return false;
                }
            } else if (::lstat(item.source.c_str(), &st) != 0) {
                const int number = errno;
                error = Reason{kArchiveCannotExamine, {item.source, std::strerror(number)}, number};
                return false;
            }
            archive_entry_copy_stat(entry.get(), &st);
            archive_entry_copy_pathname(entry.get(), item.name.c_str());
            if (item.kind == Kind::Symlink) {
                std::error_code ec;
                // The target is stored as it is written in the link, so a relative link stays
                // relative.
                const fs::path target = fs::read_symlink(item.source, ec);
                if (ec) {
                    error = Reason{kArchiveLinkUnreadable, {item.source, ec.message()}, ec.value()};
                    return false;
                }
                // lstat gives the target's length as a link's size, but no data follows its
                // header.
                archive_entry_set_size(entry.get(), 0);
                archive_entry_copy_symlink(entry.get(), target.c_str());
            } else if (item.kind == Kind::Directory) {
                // A directory's size on disk is likewise not data in the archive.
                archive_entry_set_size(entry.get(), 0);
            }
            // Leaves out the owner's and group's names; the numeric ids copied from stat stay.
            archive_entry_set_uname(entry.get(), nullptr);
            archive_entry_set_gname(entry.get(), nullptr);
        }
        // Data runs only after a good header, and the descriptor is closed below whichever of the
        // two failed.
        const bool ok = Header(entry.get(), item, error) && Data(item, fd, error);
        if (fd >= 0)
            ::close(fd);
        return ok;
    }

private:
    bool Failed(const Planned &item, std::optional<Reason> &error)
    {
        error = LibraryFailure(kArchiveCannotStore, {item.name}, archive_error_string(m_archive));
        return false;
    }

    bool Header(struct archive_entry *entry, const Planned &item, std::optional<Reason> &error)
    {
        const int status = archive_write_header(m_archive, entry);
        // libarchive's codes fall as they get worse: ARCHIVE_WARN is -20 and ARCHIVE_FAILED -25. A
        // warning therefore passes and only real failures stop the run.
        if (status < ARCHIVE_WARN)
            return Failed(item, error);
        return true;
    }

    bool Data(const Planned &item, int fd, std::optional<Reason> &error)
    {
        if (item.kind == Kind::Text) {
            if (archive_write_data(m_archive, item.source.data(), item.source.size()) < 0)
                return Failed(item, error);
            Advance(item.source.size());
            return true;
        }
        // Directories and links consist of their header alone.
        if (item.kind != Kind::File)
            return true;
        m_buffer.resize(kBlock);
        for (;;) {
            // Returns false without a reason; the caller asks Cancelled() to tell this from a
            // failure.
            if (Cancelled())
                return false;
            const ssize_t got = ::read(fd, m_buffer.data(), m_buffer.size());
            // Goes back through the cancel test, so a signal that broke off the read can stop the
            // run here.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                const int number = errno;
                error = Reason{kArchiveCannotRead, {item.source, std::strerror(number)}, number};
                return false;
            }
            if (got == 0)
                return true;
            if (archive_write_data(m_archive, m_buffer.data(), static_cast<size_t>(got)) < 0)
                return Failed(item, error);
            Advance(static_cast<std::uint64_t>(got));
        }
    }

    // A file that grew since it was planned does not take the count past the total.
    void Advance(std::uint64_t bytes)
    {
        // At 900 of 1000 bytes, a block of 200 gives 1000, not 1100.
        m_progress.bytesDone = std::min(m_progress.bytesDone + bytes, m_progress.bytesTotal);
        if (m_progressFn)
            m_progressFn(m_progress);
    }

    struct archive *m_archive;
    const std::atomic<bool> *m_cancel;
    const ArchiveProgressFn &m_progressFn;
    ArchiveProgress m_progress;
    std::vector<char> m_buffer;
};

// A field of the manifest with the characters that would split its record escaped.
std::string ManifestField(const std::string &text)
{
    std::string field;
    field.reserve(text.size());
    for (const char c : text) {
        // The backslash is escaped too, so that a tab, written as \t, differs from a backslash and
        // a t in the name, written as \\t.
        switch (c) {
        case '\\': field += "\\\\"; break;
        case '\t': field += "\\t"; break;
        case '\n': field += "\\n"; break;
        case '\r': field += "\\r"; break;
        default: field += c; break;
        }
    }
    return field;
}

// Makes one record: escaped fields separated by tabs and ended by a line break, so a reader can
// split on both before undoing the escapes.
std::string ManifestLine(std::initializer_list<std::string> fields)
{
    std::string line;
    bool first = true;
    for (const std::string &field : fields) {
        line += (first ? "" : "\t") + ManifestField(field);
        first = false;
    }
    return line + "\n";
}

} // namespace

bool IsArchiveName(const std::string &path)
{
    return EndsWith(path, ".tar.gz") || EndsWith(path, ".tgz") || IsZip(path);
}

// error and report->failure carry the same reason, and report may be null. Everything up to the
// planning only reads, so a refusal there leaves the disk untouched.
ArchiveResult WriteProjectArchive(const ArchiveProject &project, const ArchiveOptions &options,
                                  const ArchiveProgressFn &progress, const ArchiveNoteFn &note,
                                  const std::atomic<bool> *cancel, std::string &error, ArchiveReport *report)
{
    // Takes the English text before why is moved into the report.
    const auto refuse = [&](Reason why) {
        error = why.English();
        if (report != nullptr)
            report->failure = std::move(why);
        return ArchiveResult::Failed;
    };
    if (!IsArchiveName(options.output))
        return refuse(Reason{kArchiveBadName, {options.output}});
    std::error_code ec;
    const fs::path output = fs::absolute(options.output, ec).lexically_normal();
    const fs::path primary = RealPath(project.primaryDirectory);
    if (!fs::is_directory(primary, ec))
        return refuse(Reason{kArchivePrimaryNotDirectory, {project.primaryDirectory}});
    // Only the parent is resolved. The last part stays as given because a link there is replaced,
    // not followed, so this is where the archive really ends up.
    const fs::path where = RealPath(output.parent_path()) / output.filename();

    // The directories stored, each refused as the archive's place.
    std::vector<std::pair<fs::path, std::string>> trees{{primary, "project"}};
    std::string manifest = ManifestLine({"Korvalent project archive", "1"});
    const fs::path projectFile = RealPath(project.projectFile);
    // A project file inside the primary directory is stored by the walk: /work/app/app.kpj becomes
    // project/app.kpj. One outside, such as /work/app.kpj, gets its own entry,
    // projectfile/app.kpj.
    const bool fileInside = IsInside(projectFile, primary);
    const std::string projectFileName =
        fileInside ? "project/" + projectFile.lexically_relative(primary).string()
                   : "projectfile/" + projectFile.filename().string();
    manifest += ManifestLine({"ProjectFile", project.projectFile, projectFileName});
    manifest += ManifestLine({"PrimaryDirectory", project.primaryDirectory, "project"});
    // Runs without withLibraries too: the manifest lists each library, with "-" for one whose
    // directory is not stored.
    for (size_t i = 0; i < project.libraries.size(); ++i) {
        const KpjEntry &library = project.libraries[i];
        std::string stored = "-";
        if (options.withLibraries) {
            const fs::path dir = RealPath(library.path);
            if (fs::is_directory(dir, ec)) {
                // Uses the same number as the manifest's Library line, counted from 1 in search
                // order.
                stored = LibraryName(i + 1, library.path);
                trees.emplace_back(dir, stored);
            } else if (note) {
                note("left out library " + std::to_string(i + 1) + " " + library.path + ": not a directory");
            }
        }
        manifest += ManifestLine({"Library", std::to_string(i + 1), CPlotvaneLibrary::TypeLetter(library.type),
                                  library.path, library.alias, stored});
    }
    // Inside a stored directory, the archive or its temporary file could be picked up by the walk
    // and stored in itself.
    for (const auto &[dir, name] : trees) {
        if (IsInside(where, dir))
            return refuse(Reason{kArchiveInsideStored, {output.string(), dir.string()}});
    }

    // Holds the manifest's place at the front; its text is filled in after the walks, through
    // plan.front().
    std::vector<Planned> plan{{Kind::Text, std::string(), "manifest.txt"}};
    if (!fileInside) {
        std::error_code sizeError;
        const std::uintmax_t size = fs::file_size(projectFile, sizeError);
        plan.push_back({Kind::File, projectFile.string(), projectFileName, sizeError ? 0 : size});
    }
    std::vector<UnreadableDirectory> skipped;
    for (const auto &[dir, name] : trees) {
        std::optional<Reason> unplanned;
        if (!PlanTree(dir, name, plan, note, options.skipUnreadableDirectories, skipped, unplanned))
            return refuse(*unplanned);
    }
    // Has to come after all the walks and before the manifest is copied into the plan.
    for (const UnreadableDirectory &left : skipped)
        manifest += ManifestLine({"Unreadable", left.path, left.name, left.reason});
    plan.front().source = manifest;
    plan.front().size = manifest.size();
    // Set before writing starts, so the caller has the list even when the run then fails or is
    // cancelled.
    if (report != nullptr)
        report->skipped = skipped;

    // What killed runs over this archive left under the names runs once gave their files;
    // a run still going may write to its file.
    RemoveStaleTemporaries(output.parent_path().string(), "." + output.filename().string() + ".",
                           std::chrono::minutes(1));
    // Written beside the archive and renamed over it, as every file the suite saves; an
    // archive that is there keeps its permissions, and a link in its place is replaced,
    // not followed.
    ArchiveResult result = ArchiveResult::Failed;
    // Returning false abandons the file. WriteFileAtomically passes on only success or failure, so
    // a cancel is noted in result, outside the callback.
    const auto writeArchive = [&](int fd, std::optional<Reason> &reason) {
        std::unique_ptr<struct archive, ArchiveDeleter> a(archive_write_new());
        const bool zip = IsZip(output.string());
        const bool set = zip ? archive_write_set_format_zip(a.get()) == ARCHIVE_OK
                             : archive_write_set_format_pax_restricted(a.get()) == ARCHIVE_OK
                                   && archive_write_add_filter_gzip(a.get()) == ARCHIVE_OK;
        // Both the chosen format and, for tar, the gzip filter must be set before the archive is
        // opened on the descriptor.
        if (!set || archive_write_open_fd(a.get(), fd) != ARCHIVE_OK) {
            reason = LibraryFailure(kArchiveCannotStart, {}, archive_error_string(a.get()));
            return false;
        }

        CWriter writer(a.get(), cancel, progress);
        ArchiveProgress &done = writer.Progress();
        // The totals are complete before the first progress call. Directories are not counted as
        // entries: a manifest, two directories and three files give a total of 4.
        for (const Planned &item : plan) {
            if (item.kind != Kind::Directory)
                ++done.total;
            done.bytesTotal += item.size;
        }
        for (const Planned &item : plan) {
            // Store looks at the flag only while reading files, so this test covers directories,
            // links and the manifest.
            if (writer.Cancelled()) {
                result = ArchiveResult::Cancelled;
                return false;
            }
            if (item.kind != Kind::Directory) {
                // Raised before the report, so the first entry is number 1.
                ++done.index;
                done.name = item.name;
                if (progress)
                    progress(done);
            }
            if (!writer.Store(item, reason)) {
                // A failure that comes while the flag is set counts as cancelled.
                result = writer.Cancelled() ? ArchiveResult::Cancelled : ArchiveResult::Failed;
                return false;
            }
        }
        // Closing writes the archive's end and the data still buffered, so a full disk may show
        // only here. The deleter would drop this status.
        if (archive_write_close(a.get()) != ARCHIVE_OK) {
            reason = LibraryFailure(kArchiveCannotFinish, {}, archive_error_string(a.get()));
            return false;
        }
        // A cancel that came during the last entry or the closing still counts, because the
        // archive has not yet taken its final name.
        if (writer.Cancelled()) {
            result = ArchiveResult::Cancelled;
            return false;
        }
        return true;
    };
    AtomicWriteOptions atomic;
    atomic.followSymlink = false;
    std::optional<FileWriteReason> failure;
    if (!WriteFileAtomically(output.string(), writeArchive, atomic, failure)) {
        // A cancelled run sets no reason of its own, so error can be empty and result has to tell.
        // result is still Failed when the write fails outside the callback.
        error = failure ? failure->English() : std::string();
        if (report != nullptr)
            report->failure = failure;
        return result;
    }
    return ArchiveResult::Written;
}
