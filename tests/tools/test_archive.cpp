// archive.exe: the archive written without a window, read back with libarchive (listing,
// contents, links, manifest), the project taken from the office record, the refusals, and
// that a cancelled run leaves nothing behind.

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "suite/ctarnwickoffice.h"
#include "tests/framework/scratch.h"
#include "tools/archive/archivewriter.h"

namespace fs = std::filesystem;

namespace {

// An entry of another kind keeps '?', and data stays empty for it and for directories.
struct Stored {
    char type = '?'; // f file, d directory, l link
    std::string data; // a file's bytes, a link's target
};

// Every entry of an archive by name, as libarchive reads it back.
std::map<std::string, Stored> ReadBack(const std::string &path)
{
    // The map sorts by name and holds one entry for each, so neither the order in the archive nor
    // a name stored twice can be seen in the result.
    std::map<std::string, Stored> entries;
    struct archive *a = archive_read_new();
    // With all formats and filters enabled libarchive detects the kind itself, and the same
    // function reads the .tar.gz, .tgz and .zip files.
    archive_read_support_format_all(a);
    archive_read_support_filter_all(a);
    EXPECT_EQ(archive_read_open_filename(a, path.c_str(), 65536), ARCHIVE_OK) << path;
    struct archive_entry *entry = nullptr;
    // Any result other than ARCHIVE_OK ends the loop, so an archive that breaks off shows up in
    // the tests as missing entries.
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        Stored stored;
        const mode_t type = archive_entry_filetype(entry);
        stored.type = type == AE_IFDIR ? 'd' : type == AE_IFLNK ? 'l' : type == AE_IFREG ? 'f' : '?';
        if (stored.type == 'l') {
            stored.data = archive_entry_symlink(entry);
        } else if (stored.type == 'f') {
            char buffer[4096];
            la_ssize_t got;
            // Zero is the end of the entry and a negative value an error; both end the loop. The
            // 300000-byte cell.sym needs at least 74 rounds of 4096 bytes.
            while ((got = archive_read_data(a, buffer, sizeof buffer)) > 0)
                stored.data.append(buffer, static_cast<size_t>(got));
        }
        entries[archive_entry_pathname(entry)] = stored;
    }
    archive_read_free(a);
    return entries;
}

// The order of the members matters: dir comes first because the others build their paths from it,
// and being destroyed last it outlives the changed environment variable. That variable is set in
// the test process too, so that a project made active there is found by the program that Run
// starts.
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
        // Larger than both the 4096-byte buffer and the 65536-byte block of ReadBack, so the
        // contents have to survive being read in pieces.
        WriteFileBytes(primary + "/src/deep/cell.sym", std::string(300000, 'x'));
        WriteFileBytes(primary + "/plotvane.ini", "dir [p] " + primary + "\n");
        WriteFileBytes(primary + "/plotvane.bak", "dir [p] /before\n");
        // One link leaves the tree by an absolute target, the next stays inside by a relative one;
        // both must come back with their target text unchanged.
        fs::create_symlink("/etc", primary + "/escape");
        fs::create_symlink("src/alu.sch", primary + "/alias.sch");
        WriteFileBytes(library + "/gates.lib", "gates\n");
        // The project file as the document writes it (two libraries, the second one missing).
        ProjectFile(primary + "/alu.kpj");
    }

    void ProjectFile(const std::string &path) const
    {
        // The primary directory recorded is the same wherever the file itself goes, which lets a
        // test put the project file outside of it.
        KpjProject project;
        project.primaryDirectory = primary;
        project.entries = {{library, "std", LibReadonly}, {dir / "lib/gone", "", LibWriteable}};
        WriteFileBytes(path, KpjWrite(project));
    }

    // Runs the program; its standard error in err.
    int Run(const std::string &args, std::string &err) const
    {
        const std::string errFile = dir / "stderr";
        // The shell splits args into words, so they stay unquoted, while the paths are in single
        // quotes and must not contain one. The cd makes relative arguments such as out/alu.zip
        // resolve inside the scratch directory.
        const std::string command = "cd '" + dir.Path() + "' && XDG_CONFIG_HOME='" + (dir / "config") + "' '"
                                    + ARCHIVE_EXE + "' " + args + " 2>'" + errFile + "'";
        const int status = std::system(command.c_str());
        err = ReadFileBytes(errFile);
        // A shell that did not exit normally gives -1, which no test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Manifest(bool withLibraries) const
    {
        // The fields are separated by tabs. A library line holds number, access letter, path,
        // alias and name in the archive; library 2 has no alias, hence the two tabs, and "-" in
        // both variants because its directory does not exist.
        return "Korvalent project archive\t1\nProjectFile\t" + primary + "/alu.kpj\tproject/alu.kpj\n"
               "PrimaryDirectory\t" + primary + "\tproject\nLibrary\t1\tr\t" + library + "\tstd\t"
               + (withLibraries ? "libraries/1-std" : "-") + "\nLibrary\t2\tw\t" + (dir / "lib/gone") + "\t\t-\n";
    }

    bool OnlyTheArchiveIn(const std::string &where, const std::string &name) const
    {
        for (const auto &item : fs::directory_iterator(where))
            if (item.path().filename() != name)
                return false;
        // An empty directory also gives true, so the caller has to check separately that the
        // archive is there.
        return true;
    }
};

TEST_F(ArchiveTest, HeadlessArchiveHoldsTheProjectItsLinksAndTheManifest)
{
    for (const char *name : {"alu.tar.gz", "alu.zip"}) {
        SCOPED_TRACE(name);
        const std::string output = dir / (std::string("out/") + name);
        std::string err;
        ASSERT_EQ(Run("--output out/" + std::string(name) + " --project proj/alu.kpj", err), 0) << err;
        const auto entries = ReadBack(output);
        std::vector<std::string> names;
        for (const auto &[entryName, stored] : entries)
            names.push_back(std::string(1, stored.type) + " " + entryName);
        // Sorted by path, not by the type letter, which is added afterwards. Of the eleven entries
        // three are directories; the remaining eight make up the total in the progress lines
        // below.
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
        EXPECT_NE(err.find("archive.exe: [8/8] project/src/deep/cell.sym\n"), std::string::npos) << err;
    }
    // Nothing but the two archives: no temporary file is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 2);
}

TEST_F(ArchiveTest, TheActiveProjectIsArchivedWithItsLibraryDirectories)
{
    CTarnwickOffice office;
    // Records the project in the test process; Run then gets no --project and has to find it in
    // that record.
    ASSERT_NE(office.DefineActiveProject((primary + "/alu.kpj").c_str(), primary.c_str()), 0);
    std::string err;
    ASSERT_EQ(Run("--with-libraries --output=out/all.tgz", err), 0) << err;
    const auto entries = ReadBack(dir / "out/all.tgz");
    EXPECT_EQ(entries.at("manifest.txt").data, Manifest(true));
    // The directory name joins the library's number and its alias. Library 2 is only reported as
    // left out, and the run still ends with 0.
    EXPECT_EQ(entries.at("libraries/1-std/gates.lib").data, "gates\n");
    EXPECT_NE(err.find("left out library 2 " + (dir / "lib/gone") + ": not a directory"), std::string::npos) << err;
}

TEST_F(ArchiveTest, AProjectFileOutsideThePrimaryDirectoryIsStoredApart)
{
    ProjectFile(dir / "elsewhere.kpj");
    std::string err;
    ASSERT_EQ(Run("--output out/e.tar.gz --project elsewhere.kpj", err), 0) << err;
    const auto entries = ReadBack(dir / "out/e.tar.gz");
    // The name starts with projectfile/ instead of project/. A missing entry makes at() throw,
    // which GoogleTest reports as a failure of this test.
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
    // Refused work ends with 1, wrong arguments with 2. A place inside a library is refused in the
    // case with --with-libraries, and the case without --project relies on the fixture recording
    // no active project.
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
    // The one file is gates.lib from SetUp.
    EXPECT_EQ(std::distance(fs::directory_iterator(library), fs::directory_iterator()), 1);
}

TEST_F(ArchiveTest, ACancelledRunLeavesNothingAndKeepsAnEarlierArchive)
{
    // The writer is called directly, because the cancel flag is a variable that a separate process
    // could not be handed.
    ArchiveProject project;
    std::string error;
    ASSERT_TRUE(LoadArchiveProject(primary + "/alu.kpj", project, error)) << error;
    const std::string output = dir / "out/alu.tar.gz";
    WriteFileBytes(output, "the earlier archive");
    std::atomic<bool> cancel{false};
    size_t stored = 0;
    const ArchiveResult result = WriteProjectArchive(
        project, ArchiveOptions{output, false},
        [&](const ArchiveProgress &progress) {
            // The flag is raised during the third progress call. That stored is still 3 at the end
            // shows that no fourth entry was reported.
            stored = progress.index;
            if (progress.index == 3)
                cancel = true;
        },
        nullptr, &cancel, error);
    EXPECT_EQ(result, ArchiveResult::Cancelled);
    EXPECT_EQ(stored, 3u);
    // Opening the output path itself for writing would already have destroyed these bytes.
    EXPECT_EQ(ReadFileBytes(output), "the earlier archive");
    EXPECT_TRUE(OnlyTheArchiveIn(dir / "out", "alu.tar.gz"));
}

} // namespace
