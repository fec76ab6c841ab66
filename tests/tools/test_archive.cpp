// archive.exe: the archive written without a window, read back with libarchive (listing,
// contents, links, manifest), the project taken from the office record, the refusals, that
// a cancelled run leaves nothing behind, directories that cannot be read, the leftovers of
// killed runs, progress by bytes, the manifest's escapes, the mode of a replaced archive and
// the version.

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <quondelversion.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "suite/ctarnwickoffice.h"
#include <grp.h>

#include "tests/framework/scratch.h"
#include "tools/archive/archivewriter.h"

namespace fs = std::filesystem;

namespace {

// One archive entry reduced to what the tests compare. A directory keeps an empty data, and a kind
// other than the three named stays '?', so it shows up as a mismatch in a list of names.
struct Stored {
    char type = '?'; // f file, d directory, l link
    std::string data; // a file's bytes, a link's target
};

// Every entry of an archive by name, as libarchive reads it back.
std::map<std::string, Stored> ReadBack(const std::string &path)
{
    std::map<std::string, Stored> entries;
    struct archive *a = archive_read_new();
    // All formats and all filters are switched on so that one reader takes both the gzipped tar
    // and the zip, and the tests can hold either output against the same expectations.
    archive_read_support_format_all(a);
    archive_read_support_filter_all(a);
    // EXPECT and not ASSERT, because a fatal assertion can only return from a void function. After
    // a failed open the header loop below ends at once and the caller gets an empty map.
    EXPECT_EQ(archive_read_open_filename(a, path.c_str(), 65536), ARCHIVE_OK) << path;
    struct archive_entry *entry = nullptr;
    // The loop ends at the first status other than ARCHIVE_OK, the regular end of the archive
    // included. Entries past that point are absent from the map, and a test that asks for one with
    // at() fails by exception.
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        Stored stored;
        const mode_t type = archive_entry_filetype(entry);
        stored.type = type == AE_IFDIR ? 'd' : type == AE_IFLNK ? 'l' : type == AE_IFREG ? 'f' : '?';
        if (stored.type == 'l') {
            stored.data = archive_entry_symlink(entry);
        } else if (stored.type == 'f') {
            char buffer[4096];
            la_ssize_t got;
            // One read returns at most a buffer full, so larger files are put together here: the
            // 300000 bytes of cell.sym need at least 74 reads, 73 full ones of 4096 and a last one
            // of 992.
            while ((got = archive_read_data(a, buffer, sizeof buffer)) > 0)
                stored.data.append(buffer, static_cast<size_t>(got));
        }
        // The name is kept exactly as stored, with the slash that ends a directory's name. The map
        // sorts by name, which gives the tests a fixed order whatever order the writer used; a
        // name stored twice would appear once, with the later contents.
        entries[archive_entry_pathname(entry)] = stored;
    }
    archive_read_free(a);
    return entries;
}

// The fixture all tests here share: a scratch tree with a primary directory, one library and an
// empty out/ for the results. The order of the fields matters, since config, primary and library
// are initialised from dir, which must therefore be declared first and is destroyed last.
class ArchiveTest : public ::testing::Test {
protected:
    ScratchDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    std::string primary = dir / "proj";
    std::string library = dir / "lib/std";

    void SetUp() override
    {
        fs::create_directories(primary + "/src/deep");
        fs::create_directories(library);
        fs::create_directories(dir / "out");
        WriteFileBytes(primary + "/src/alu.sch", "schematic\n");
        // Far larger than a single read in ReadBack, so a file stored only in part would be
        // noticed.
        WriteFileBytes(primary + "/src/deep/cell.sym", std::string(300000, 'x'));
        WriteFileBytes(primary + "/plotvane.ini", "dir [p] " + primary + "\n");
        // Differs from plotvane.ini in its text, so that a test can tell that the backup was
        // stored with its own bytes.
        WriteFileBytes(primary + "/plotvane.bak", "dir [p] /before\n");
        // The two links cover both cases: an absolute one that leaves the tree and a relative one
        // that stays inside it. A writer that followed the first would pull in /etc.
        fs::create_symlink("/etc", primary + "/escape");
        fs::create_symlink("src/alu.sch", primary + "/alias.sch");
        WriteFileBytes(library + "/gates.lib", "gates\n");
        // The project file as the document writes it (two libraries, the second one missing).
        ProjectFile(primary + "/alu.kpj");
    }

    void ProjectFile(const std::string &path) const
    {
        // The path is the caller's choice, but the primary directory recorded inside is the
        // fixture's in each case. A test can thus place the project file outside the directory it
        // describes.
        KpjProject project;
        project.primaryDirectory = primary;
        // The position in this list is the library's number in the manifest, counted from 1, and
        // the access mode its letter: std becomes "1 r" and gone becomes "2 w". Manifest() depends
        // on this order.
        project.entries = {{library, "std", LibReadonly}, {dir / "lib/gone", "", LibWriteable}};
        WriteFileBytes(path, KpjWrite(project));
    }

    // Runs the program; its standard error in err.
    int Run(const std::string &args, std::string &err) const
    {
        const std::string errFile = dir / "stderr";
        // The program starts in the scratch directory, so the tests can pass short relative paths
        // such as out/alu.zip. The paths are quoted but args is not: the shell splits it into the
        // separate arguments.
        const std::string command = "cd '" + dir.Path() + "' && XDG_CONFIG_HOME='" + (dir / "config") + "' '"
                                    + ARCHIVE_EXE + "' " + args + " 2>'" + errFile + "'";
        const int status = std::system(command.c_str());
        err = ReadFileBytes(errFile);
        // A status of -1 means that the shell did not exit normally, which no expected status
        // equals.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Runs the program as a user whom a mode of 000 keeps out: ourselves, or uid and gid
    // 65534 when the tests run as the superuser (whom no mode keeps out). The scratch tree
    // is opened to that user (readable, out/ writable). Nothing when that user cannot run
    // the program, which a test then skips.
    std::optional<int> RunAsReader(const std::string &args, std::string &err) const
    {
        // A mode of 000 does not stop the superuser, so under uid 0 the unreadable directories
        // would be read after all and the tests would prove nothing. An ordinary user can run the
        // program under its own uid.
        const bool asOther = geteuid() == 0;
        if (asOther) {
            fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                            | fs::perms::others_read | fs::perms::others_exec);
            // The archive is created by the other user, who needs write permission in out/; the
            // rest of the scratch directory stays writable for its owner alone.
            fs::permissions(dir / "out", fs::perms::all);
        }
        const std::string errFile = dir / "stderr";
        const std::string command = "cd '" + dir.Path() + "' && '" + ARCHIVE_EXE + "' " + args;
        const pid_t pid = fork();
        if (pid == 0) {
            // Opened before the change of user, because the scratch directory is not writable for
            // uid 65534. Descriptor 2 made by dup2 does not inherit O_CLOEXEC, so it survives the
            // exec while the original descriptor is closed.
            const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || dup2(fd, 2) < 0)
                _exit(120);
            // The order is fixed: groups first, then gid, then uid. Once setuid has given up the
            // superuser's rights, the process could no longer change its groups, and it would keep
            // access through them.
            if (asOther && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(121);
            // Asked after the change of user, since access() judges by the real uid and gid. A
            // build directory closed to others ends here with 122 and not with a failure that
            // looks like the program's.
            if (access(ARCHIVE_EXE, X_OK) != 0 || access(dir.Path().c_str(), X_OK) != 0)
                _exit(122);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
            // _exit and not exit in the child: it is a copy of the test process and must not flush
            // that process's buffers or run its exit handlers a second time.
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        err = ReadFileBytes(errFile);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // Only 122 becomes "cannot run here". The other codes of the child's setup, 120, 121 and
        // 127, are returned like a status of the program and fail a test that expects 0 or 1.
        if (code == 122)
            return std::nullopt;
        return code;
    }

    std::string Manifest(bool withLibraries) const
    {
        // The whole manifest expected for the fixture's project, one record a line with tabs
        // between the fields. The flag changes only the last field of library 1, from "-" to its
        // place in the archive. Library 2 keeps "-" in both cases because its directory does not
        // exist, and its empty name leaves two tabs side by side.
        return "Korvalent project archive\t1\nProjectFile\t" + primary + "/alu.kpj\tproject/alu.kpj\n"
               "PrimaryDirectory\t" + primary + "\tproject\nLibrary\t1\tr\t" + library + "\tstd\t"
               + (withLibraries ? "libraries/1-std" : "-") + "\nLibrary\t2\tw\t" + (dir / "lib/gone") + "\t\t-\n";
    }

    bool OnlyTheArchiveIn(const std::string &where, const std::string &name) const
    {
        // True for an empty directory as well, so this tells only that nothing else is there. The
        // caller has to check the archive itself separately.
        for (const auto &item : fs::directory_iterator(where))
            if (item.path().filename() != name)
                return false;
        return true;
    }
};

TEST_F(ArchiveTest, HeadlessArchiveHoldsTheProjectItsLinksAndTheManifest)
{
    // Both formats go through the same expectations, so a difference between the two writers in
    // names, kinds or contents shows up.
    for (const char *name : {"alu.tar.gz", "alu.zip"}) {
        SCOPED_TRACE(name);
        const std::string output = dir / (std::string("out/") + name);
        std::string err;
        ASSERT_EQ(Run("--output out/" + std::string(name) + " --project proj/alu.kpj", err), 0) << err;
        const auto entries = ReadBack(output);
        std::vector<std::string> names;
        // The letter for the kind is put in front after the map has sorted the names, so the
        // expected list below is in order of the names and not of the letters.
        for (const auto &[entryName, stored] : entries)
            names.push_back(std::string(1, stored.type) + " " + entryName);
        EXPECT_EQ(names, (std::vector<std::string>{"f manifest.txt", "d project/", "l project/alias.sch",
                                                   "f project/alu.kpj", "l project/escape", "f project/plotvane.bak",
                                                   "f project/plotvane.ini", "d project/src/", "f project/src/alu.sch",
                                                   "d project/src/deep/", "f project/src/deep/cell.sym"}));
        EXPECT_EQ(entries.at("manifest.txt").data, Manifest(false));
        EXPECT_EQ(entries.at("project/escape").data, "/etc"); // a link out of the tree stays a link
        EXPECT_EQ(entries.at("project/alias.sch").data, "src/alu.sch");
        EXPECT_EQ(entries.at("project/src/deep/cell.sym").data, std::string(300000, 'x'));
        EXPECT_EQ(entries.at("project/plotvane.bak").data, "dir [p] /before\n");
        // One progress line per stored file or link, then the result.
        EXPECT_NE(err.find("archive.exe: [1/8] manifest.txt\n"), std::string::npos) << err;
        // The total is 8 although the archive has 11 entries: project/, src/ and src/deep/ are
        // directories and get no progress line.
        EXPECT_NE(err.find("archive.exe: [8/8] project/src/deep/cell.sym\n"), std::string::npos) << err;
    }
    // Nothing but the two archives: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 2);
}

TEST_F(ArchiveTest, TheActiveProjectIsArchivedWithItsLibraryDirectories)
{
    CTarnwickOffice office;
    // Recorded here, in the test process, and looked up by the program started below, which gets
    // no --project. Both have to use the same configuration directory for this to work.
    ASSERT_TRUE(office.DefineActiveProject((primary + "/alu.kpj").c_str(), primary.c_str()));
    std::string err;
    // Also covers the joined spelling --output=FILE, where the other tests give the value as a
    // separate argument.
    ASSERT_EQ(Run("--with-libraries --output=out/all.tgz", err), 0) << err;
    const auto entries = ReadBack(dir / "out/all.tgz");
    EXPECT_EQ(entries.at("manifest.txt").data, Manifest(true));
    EXPECT_EQ(entries.at("libraries/1-std/gates.lib").data, "gates\n");
    // A library directory that does not exist is reported and left out; the run still ends with
    // status 0.
    EXPECT_NE(err.find("left out library 2 " + (dir / "lib/gone") + ": not a directory"), std::string::npos) << err;
}

TEST_F(ArchiveTest, AProjectFileOutsideThePrimaryDirectoryIsStoredApart)
{
    // The file lies beside proj and not in it, so it has no place under project/ and gets a
    // directory of its own in the archive. The manifest has to name that place.
    ProjectFile(dir / "elsewhere.kpj");
    std::string err;
    ASSERT_EQ(Run("--output out/e.tar.gz --project elsewhere.kpj", err), 0) << err;
    const auto entries = ReadBack(dir / "out/e.tar.gz");
    EXPECT_EQ(entries.at("projectfile/elsewhere.kpj").data, ReadFileBytes(dir / "elsewhere.kpj"));
    EXPECT_NE(entries.at("manifest.txt").data.find("ProjectFile\t" + (dir / "elsewhere.kpj") + "\tprojectfile/elsewhere.kpj\n"),
              std::string::npos);
}

TEST_F(ArchiveTest, RefusalsWriteNothing)
{
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    // The statuses separate two kinds of refusal: 2 when the command line itself is wrong, 1 when
    // the arguments are well formed but the run cannot be carried out with them.
    const Case cases[] = {
        {"--output proj/src/inside.tar.gz --project proj/alu.kpj", 1, "would be inside " + primary},
        {"--output lib/std/x.zip --project proj/alu.kpj --with-libraries", 1, "would be inside " + library},
        {"--output out/a.rar --project proj/alu.kpj", 1, "must end in .tar.gz, .tgz or .zip"},
        {"--output out/a.zip --project proj/none.kpj", 1, "cannot read the project file"},
        {"--output out/a.zip", 1, "the suite has no active project"},
        {"--output", 2, "needs a value"},
        {"--frobnicate", 2, "unknown argument"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        std::string err;
        EXPECT_EQ(Run(c.args, err), c.status);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::is_empty(dir / "out"));
    EXPECT_FALSE(fs::exists(primary + "/src/inside.tar.gz"));
    // One item is what SetUp put there, gates.lib: the refused x.zip left no trace in the library.
    EXPECT_EQ(std::distance(fs::directory_iterator(library), fs::directory_iterator()), 1);
}

TEST_F(ArchiveTest, ACancelledRunLeavesNothingAndKeepsAnEarlierArchive)
{
    // Called in this process and not as a program, because the cancel flag must be raised at an
    // exactly known point, from within the progress callback.
    ArchiveProject project;
    std::string error;
    ASSERT_TRUE(LoadArchiveProject(primary + "/alu.kpj", project, error)) << error;
    const std::string output = dir / "out/alu.tar.gz";
    WriteFileBytes(output, "the earlier archive");
    std::atomic<bool> cancel{false};
    size_t stored = 0;
    // The callback raises the flag while entry 3 is being reported. Because it also notes each
    // index it sees, stored staying at 3 shows that the writer stopped before it reported a fourth
    // entry.
    const ArchiveResult result = WriteProjectArchive(
        project, ArchiveOptions{output, false},
        [&](const ArchiveProgress &progress) {
            stored = progress.index;
            if (progress.index == 3)
                cancel = true;
        },
        nullptr, &cancel, error);
    EXPECT_EQ(result, ArchiveResult::Cancelled);
    EXPECT_EQ(stored, 3u);
    EXPECT_EQ(ReadFileBytes(output), "the earlier archive");
    EXPECT_TRUE(OnlyTheArchiveIn(dir / "out", "alu.tar.gz"));
}

TEST_F(ArchiveTest, AnUnreadableDirectoryFailsTheRunOrIsLeftOutAndListedOnRequest)
{
    const std::string unreadable = primary + "/src/deep";
    WriteFileBytes(unreadable + "/more.sym", "more\n");
    fs::create_directories(unreadable + "/below");
    WriteFileBytes(unreadable + "/below/last.sym", "last\n");
    // A directory after the unreadable one in the walk, which the old walk lost too.
    fs::create_directories(primary + "/zlast");
    WriteFileBytes(primary + "/zlast/z.sch", "z\n");
    // The mode is changed last, since from here on an ordinary user could not put files into the
    // directory any more.
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    // Gives the directory its mode back however the test ends, also after an early return from
    // ASSERT or GTEST_SKIP. As a local it is destroyed before the fixture and its scratch
    // directory.
    struct Restore {
        std::string path;
        ~Restore() { chmod(path.c_str(), 0755); }
    } restore{unreadable};

    std::string err;
    const std::optional<int> failed = RunAsReader("--output out/alu.tar.gz --project proj/alu.kpj", err);
    if (!failed)
        GTEST_SKIP() << "uid 65534 cannot reach " << ARCHIVE_EXE << " or " << dir.Path();
    EXPECT_EQ(*failed, 1) << err;
    EXPECT_NE(err.find("error: cannot read the directory " + unreadable + ": Permission denied; no archive was written"),
              std::string::npos)
        << err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));

    ASSERT_EQ(RunAsReader("--output out/alu.tar.gz --project proj/alu.kpj --skip-unreadable", err), 0) << err;
    const auto entries = ReadBack(dir / "out/alu.tar.gz");
    EXPECT_EQ(entries.count("project/src/alu.sch"), 1u);
    EXPECT_EQ(entries.at("project/zlast/z.sch").data, "z\n");
    // Neither the files below the directory nor an entry for the directory itself may appear; the
    // manifest's record is what tells of it.
    for (const auto &[name, stored] : entries)
        EXPECT_EQ(name.find("project/src/deep"), std::string::npos) << name;
    // The ordinary manifest with one record added at its end: the path on disk, the place it would
    // have had in the archive and the reason.
    EXPECT_EQ(entries.at("manifest.txt").data,
              Manifest(false) + "Unreadable\t" + unreadable + "\tproject/src/deep/\tPermission denied\n");
    EXPECT_NE(err.find("archive.exe: left out " + unreadable + ": Permission denied\n"), std::string::npos) << err;
    EXPECT_NE(err.find("archive.exe: wrote out/alu.tar.gz without 1 unreadable directory: " + unreadable + "\n"),
              std::string::npos)
        << err;
}

// An unreadable primary directory fails even when unreadable directories are skipped: the
// archive would hold nothing of the project.
TEST_F(ArchiveTest, AnUnreadablePrimaryDirectoryAlwaysFails)
{
    // The project file must lie outside the primary directory here. Inside it, it could not be
    // read either once the mode is 000, and the run would not get as far as the check under test.
    ProjectFile(dir / "elsewhere.kpj");
    ASSERT_EQ(chmod(primary.c_str(), 0), 0);
    struct Restore {
        std::string path;
        ~Restore() { chmod(path.c_str(), 0755); }
    } restore{primary};
    std::string err;
    const std::optional<int> status = RunAsReader("--output out/e.tar.gz --project elsewhere.kpj --skip-unreadable", err);
    if (!status)
        GTEST_SKIP() << "uid 65534 cannot reach " << ARCHIVE_EXE << " or " << dir.Path();
    EXPECT_EQ(*status, 1) << err;
    EXPECT_NE(err.find("cannot read the directory " + primary + ": Permission denied"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

void Age(const std::string &path, int seconds)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    // AT_SYMLINK_NOFOLLOW ages the link itself. Without it the planted link would stay new and its
    // target would be aged, and the link's row would then test the age and not the kind.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(ArchiveTest, ARunRemovesWhatKilledRunsOverTheSameArchiveLeft)
{
    struct Case {
        std::string name;
        int age;      // seconds
        bool removed; // by the next run writing out/alu.tar.gz
    };
    // Each row that is kept differs from a removable name in one respect: age, length or
    // characters of the ending, the archive's name, the leading dot, or the kind of the item. The
    // ages 5 and 120 lie on either side of the limit without fixing it.
    const Case cases[] = {
        {".alu.tar.gz.aB3xYz", 120, true},
        {".alu.tar.gz.000000", 3600, true},
        {".alu.tar.gz.fresh1", 5, false},    // maybe a run still writing
        {".alu.tar.gz.abcdefg", 120, false}, // not a temporary name: seven letters
        {".alu.tar.gz.ab_def", 120, false},
        {".alu.zip.aB3xYz", 120, false}, // another archive's
        {"alu.tar.gz.aB3xYz", 120, false},
        {".alu.tar.gz.dirdir", 120, false}, // a directory
        {".alu.tar.gz.linkto", 120, false}, // a link
    };
    WriteFileBytes(dir / "elsewhere", "kept");
    for (const Case &c : cases) {
        const std::string planted = dir / ("out/" + c.name);
        // The kind of item to plant is told by the name in the row, so a new row must avoid these
        // two words unless it wants a directory or a link.
        if (c.name.find("dirdir") != std::string::npos)
            fs::create_directory(planted);
        else if (c.name.find("linkto") != std::string::npos)
            fs::create_symlink(dir / "elsewhere", planted);
        else
            WriteFileBytes(planted, "partial");
        Age(planted, c.age);
    }
    std::string err;
    ASSERT_EQ(Run("--output out/alu.tar.gz --project proj/alu.kpj", err), 0) << err;
    for (const Case &c : cases) {
        std::error_code ec;
        // symlink_status looks at the link and not at what it points to, so the row for the link
        // tests whether the link is still there.
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir / ("out/" + c.name), ec)), c.removed) << c.name;
    }
    EXPECT_EQ(ReadFileBytes(dir / "elsewhere"), "kept");
    EXPECT_EQ(ReadBack(dir / "out/alu.tar.gz").at("manifest.txt").data, Manifest(false));
}

TEST_F(ArchiveTest, ProgressCountsBytesWithTheEntriesBeside)
{
    // Many small files and one big one, stored last: counted by entries, the bar would be
    // nearly full while the big file has only begun.
    for (int i = 0; i < 60; ++i)
        WriteFileBytes(primary + "/src/small" + std::to_string(i), "s");
    // 8388608 bytes against about 300000 in all the other files together. When the big file
    // starts, 68 of 69 entries are done, nearly 99 percent, but less than 5 percent of the bytes.
    const std::uint64_t big = 8u << 20;
    WriteFileBytes(primary + "/zz.big", std::string(big, 'b'));
    ArchiveProject project;
    std::string error;
    ASSERT_TRUE(LoadArchiveProject(primary + "/alu.kpj", project, error)) << error;
    std::vector<ArchiveProgress> seen;
    ASSERT_EQ(WriteProjectArchive(
                  project, ArchiveOptions{dir / "out/alu.tar.gz", false},
                  [&](const ArchiveProgress &progress) { seen.push_back(progress); }, nullptr, nullptr, error),
              ArchiveResult::Written)
        << error;
    ASSERT_FALSE(seen.empty());
    // The expected total is worked out independently of the writer: the manifest, which is on no
    // disk, and the regular files. Links count nothing. is_regular_file() follows links, so
    // alias.sch would pass it and has to be excluded by is_symlink().
    std::uint64_t contents = Manifest(false).size();
    for (const auto &item : fs::recursive_directory_iterator(primary))
        if (item.is_regular_file() && !item.is_symlink())
            contents += item.file_size();
    std::vector<const ArchiveProgress *> bigFile;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].bytesTotal, contents);
        EXPECT_EQ(seen[i].total, seen.front().total);
        if (i > 0) {
            // Equal neighbours are allowed in both counts, because a large file is reported
            // several times under one index and a report need not add bytes.
            EXPECT_GE(seen[i].bytesDone, seen[i - 1].bytesDone);
            EXPECT_GE(seen[i].index, seen[i - 1].index);
        }
        if (seen[i].name == "project/zz.big")
            bigFile.push_back(&seen[i]);
    }
    EXPECT_EQ(seen.back().bytesDone, contents);
    EXPECT_EQ(seen.back().index, seen.back().total);
    // The big file's start: the last entry, yet most of the bytes still to come; then its
    // blocks move the count on.
    ASSERT_GT(bigFile.size(), 4u);
    EXPECT_EQ(bigFile.front()->index, bigFile.front()->total);
    // At most the bytes of everything else may be done at this point: the + 1 turns the "less
    // than" into "at most contents - big".
    EXPECT_LT(bigFile.front()->bytesDone, contents - big + 1);
    EXPECT_LT(bigFile[bigFile.size() / 2]->bytesDone, contents);
    EXPECT_GT(bigFile[bigFile.size() / 2]->bytesDone, bigFile.front()->bytesDone);
}

TEST_F(ArchiveTest, TheManifestEscapesWhatWouldSplitItsRecords)
{
    const std::string projectFile = primary + "/two\nlines.kpj";
    WriteFileBytes(projectFile, "kpj");
    const std::string odd = dir / "lib/back\\slash\tand\rreturn";
    // Built by hand and not loaded, so the text "kpj" need not be a valid project file. The
    // library's directory is not created, since only its name matters for the manifest.
    ArchiveProject project{projectFile, primary, {{odd, "a\tb", LibWriteable}}};
    std::string error;
    ASSERT_EQ(WriteProjectArchive(project, ArchiveOptions{dir / "out/odd.zip", false}, nullptr, nullptr, nullptr, error),
              ArchiveResult::Written)
        << error;
    const auto entries = ReadBack(dir / "out/odd.zip");
    EXPECT_EQ(entries.at("project/two\nlines.kpj").data, "kpj"); // the archive keeps the real name
    // Newline, tab and carriage return become a backslash and a letter, so a record stays on one
    // line and keeps its number of fields. The backslash is doubled, which lets a reader tell an
    // escaped newline from a real backslash followed by n.
    EXPECT_EQ(entries.at("manifest.txt").data,
              "Korvalent project archive\t1\nProjectFile\t" + primary + "/two\\nlines.kpj\tproject/two\\nlines.kpj\n"
              "PrimaryDirectory\t" + primary + "\tproject\nLibrary\t1\tw\t" + (dir / "lib/back\\\\slash\\tand\\rreturn")
              + "\ta\\tb\t-\n");
}

TEST_F(ArchiveTest, AReplacedArchiveKeepsItsMode)
{
    // The started program inherits this mask, so the mode of a new archive can be predicted: 0666
    // without the bits of 022 is 0644. The replaced archives have other modes than that, so a mode
    // that was not carried over is noticed.
    const mode_t mask = umask(022);
    struct Case {
        const char *name;
        std::optional<mode_t> before; // none: a new archive
        mode_t after;
    };
    const Case cases[] = {
        {"out/a.tar.gz", 0640, 0640},
        {"out/b.zip", 0604, 0604},
        {"out/c.tgz", 0600, 0600},
        {"out/d.tar.gz", std::nullopt, 0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = dir / c.name;
        if (c.before) {
            WriteFileBytes(output, "the earlier archive");
            ASSERT_EQ(chmod(output.c_str(), *c.before), 0);
        }
        std::string err;
        ASSERT_EQ(Run(std::string("--output ") + c.name + " --project proj/alu.kpj", err), 0) << err;
        struct stat st {};
        ASSERT_EQ(stat(output.c_str(), &st), 0);
        // The mask removes the bits for the file's type and keeps the permissions with the setuid,
        // setgid and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(ReadBack(output).at("manifest.txt").data, Manifest(false));
    }
    umask(mask);
}

TEST_F(ArchiveTest, VersionAndHelpAreAnswered)
{
    struct Case {
        const char *args;
        std::string starts;
    };
    const Case cases[] = {
        {"--version", std::string("archive.exe ") + QUONDEL_VERSION + " (commit " + QUONDEL_COMMIT + ")\n"},
        {"--help", "Usage: archive.exe "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        // Not started through Run(), which captures standard error: these answers are expected on
        // standard output.
        const std::string command = std::string("'") + ARCHIVE_EXE + "' " + c.args + " >'" + (dir / "stdout") + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string out = ReadFileBytes(dir / "stdout");
        // Only the beginning is compared, so the help may grow without a change here.
        EXPECT_EQ(out.substr(0, c.starts.size()), c.starts) << out;
    }
    std::string err;
    // A value given to an option that takes none counts as a wrong command line, hence 2 and not
    // the version.
    EXPECT_EQ(Run("--version=1", err), 2);
}

} // namespace
