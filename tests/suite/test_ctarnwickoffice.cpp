/*
 * Checks how the office keeps the active project in an ini file, using real files in a scratch
 * directory. The fixture points HOME and XDG_CONFIG_HOME into that directory, so the path the
 * office works out falls there. Many tests put bytes in place, call DefineActiveProject, then
 * compare the whole file and what the getters return. Together they fix which lines a rewrite may
 * touch, which values and files are refused, and when the file is replaced or left alone.
 */
#include "suite/ctarnwickoffice.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/framework/scratch.h"

using namespace std::string_literals;

namespace {

class OfficeRecordTest : public ::testing::Test {
protected:
    // Must stay the first member: members are built in declaration order, and home and config take
    // their values from it.
    ScratchDir dir;
    ScopedEnv home{"HOME", dir / "home"};
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    // Spelled out here rather than taken from RecordPath, so that a test can compare the two.
    std::string Record() const { return dir / "config/Korvalent/office.ini"; }
    // May be called again within a test: create_directories accepts directories that already
    // exist.
    void WriteRecord(const std::string &bytes) const
    {
        std::filesystem::create_directories(dir / "config/Korvalent");
        WriteFileBytes(Record(), bytes);
    }
};

// GetActiveProject answers null when no project is recorded, and a std::string must not be built
// from null, so that answer becomes a text the tests can compare.
std::string ActiveProjectOf(CTarnwickOffice &office)
{
    const char *active = office.GetActiveProject();
    return active != nullptr ? active : "(none)";
}

} // namespace

TEST_F(OfficeRecordTest, RecordedProjectIsReadBackByAnotherRunByteForByte)
{
    // Characters with a meaning in an ini file, blanks at either end, bytes that are not UTF-8,
    // and an empty directory, which is allowed although an empty project is not.
    const std::string cases[][2] = {
        {"/home/ann/designs/board.kpj", "/home/ann/designs/board"},
        {"/d/with space/100% done;#=x.kpj", "/d/with space"},
        {"  /leading and trailing blanks.kpj  ", " /dir "},
        {"/d/[ActiveProject]/x.kpj", "/d/a=b"},
        {"/d/\xc3\xa4\xff\xfe latin.kpj", "/d/\xe9t\xe9"},
        {"/d/x.kpj", ""},
    };
    for (const auto &c : cases) {
        {
            // The writing office is gone before the next one reads, so the values can only come
            // from the file. From the second case on, the write replaces the record of the case
            // before.
            CTarnwickOffice office;
            EXPECT_TRUE(office.Initialize());
            ASSERT_TRUE(office.DefineActiveProject(c[0].c_str(), c[1].c_str())) << c[0];
        }
        CTarnwickOffice later;
        EXPECT_EQ(ActiveProjectOf(later), c[0]);
        EXPECT_EQ(later.GetActivePrimaryDirectory(), c[1]);
    }
}

TEST_F(OfficeRecordTest, NewRecordIsWrittenAsItsSectionAndTwoKeys)
{
    CTarnwickOffice office;
    EXPECT_EQ(ActiveProjectOf(office), "(none)");
    EXPECT_EQ(office.GetActivePrimaryDirectory(), "");
    ASSERT_TRUE(office.DefineActiveProject("/p/a.kpj", "/p/a"));
    EXPECT_EQ(CTarnwickOffice::RecordPath(), Record());
    EXPECT_EQ(ReadFileBytes(Record()), "[ActiveProject]\nProjectFile=/p/a.kpj\nPrimaryDirectory=/p/a\n");
}

TEST_F(OfficeRecordTest, RewriteKeepsEverythingElseInTheFile)
{
    // Section and key names match in any case and with blanks around them. The new pair goes right
    // below the first matching header, and the old keys leave both matching sections, while the
    // ProjectFile under [Tools] stays. New lines end in a bare newline even among CRLF lines, and
    // the last line gains the newline it lacked.
    WriteRecord("; the suite's settings\r\n"
                "[Tools]\r\n"
                "ProjectFile=/not/ours.kpj\r\n"
                "Editor = plotvane\r\n"
                "[ activeproject ]\r\n"
                "Owner=ann\r\n"
                "projectfile = /old.kpj\r\n"
                "PrimaryDirectory=/old\r\n"
                "line without equals\r\n"
                "[ActiveProject]\n"
                "ProjectFile=/older.kpj\n"
                "Kept=yes\n"
                "[Last]\n"
                "x=1");
    ASSERT_EQ(chmod(Record().c_str(), 0600), 0);
    CTarnwickOffice office;
    ASSERT_TRUE(office.DefineActiveProject("/new.kpj", "/new"));
    EXPECT_EQ(ReadFileBytes(Record()), "; the suite's settings\r\n"
                                       "[Tools]\r\n"
                                       "ProjectFile=/not/ours.kpj\r\n"
                                       "Editor = plotvane\r\n"
                                       "[ activeproject ]\r\n"
                                       "ProjectFile=/new.kpj\n"
                                       "PrimaryDirectory=/new\n"
                                       "Owner=ann\r\n"
                                       "line without equals\r\n"
                                       "[ActiveProject]\n"
                                       "Kept=yes\n"
                                       "[Last]\n"
                                       "x=1\n");
    struct stat st {};
    ASSERT_EQ(stat(Record().c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The mode set before the rewrite
    // must still be there after it.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(ActiveProjectOf(office), "/new.kpj");
}

TEST_F(OfficeRecordTest, SectionIsAddedToAFileWithoutIt)
{
    // The last line has no newline: the write has to end it first, then put a blank line before
    // the new section.
    WriteRecord("[Tools]\nEditor=plotvane");
    CTarnwickOffice office;
    ASSERT_TRUE(office.DefineActiveProject("/a.kpj", "/a"));
    EXPECT_EQ(ReadFileBytes(Record()),
              "[Tools]\nEditor=plotvane\n\n[ActiveProject]\nProjectFile=/a.kpj\nPrimaryDirectory=/a\n");
}

TEST_F(OfficeRecordTest, ValuesWithControlCharactersOrNoProjectAreRefusedAndChangeNothing)
{
    CTarnwickOffice office;
    ASSERT_TRUE(office.DefineActiveProject("/good.kpj", "/good"));
    const std::string before = ReadFileBytes(Record());
    struct Case {
        const char *file;
        const char *directory;
    };
    // Each case pairs one bad value with a good one. Written as it stands, the first would put
    // [Other] on a line of its own and open a section.
    const Case cases[] = {
        {"/a.kpj\n[Other]", "/a"}, {"/a.kpj", "/a\r"},  {"/a\t.kpj", "/a"}, {"/a\x01.kpj", "/a"},
        {"/a.kpj", "/a\x7f"},      {"/a.kpj", "/a\x1b[0m"}, {"", "/a"},      {nullptr, "/a"},
    };
    for (const Case &c : cases) {
        // A null file name must not be streamed as a C string, so the message names it instead.
        EXPECT_FALSE(office.DefineActiveProject(c.file, c.directory))
            << (c.file ? c.file : "(null)") << " / " << c.directory;
        EXPECT_EQ(ReadFileBytes(Record()), before);
    }
    EXPECT_EQ(ActiveProjectOf(office), "/good.kpj");
}

TEST_F(OfficeRecordTest, DamagedFileIsReadSafely)
{
    struct Case {
        std::string bytes;
        std::string project;
        std::string directory;
    };
    // The s suffix keeps the zero bytes, where a plain literal would end at the first. In this
    // case the value holding \x01 is passed over and the later /real.kpj is returned. In the next,
    // an empty ProjectFile counts as no project while its directory is still read.
    const Case cases[] = {
        {"\0\0garbage\xff\n[ActiveProject\n=\n[ActiveProject]\n\0=x\nProjectFile\n"
         "ProjectFile=/x\x01y\nProjectFile=/real.kpj\nPrimaryDirectory=/real\n"s,
         "/real.kpj", "/real"},
        {"[ActiveProject]\nProjectFile=\nPrimaryDirectory=/d\n", "(none)", "/d"},
        {"ProjectFile=/outside/any/section.kpj\n", "(none)", ""},
        {"[Other]\nProjectFile=/other.kpj\n", "(none)", ""},
        {"", "(none)", ""},
    };
    for (const Case &c : cases) {
        WriteRecord(c.bytes);
        CTarnwickOffice office;
        EXPECT_EQ(ActiveProjectOf(office), c.project) << c.bytes;
        EXPECT_EQ(office.GetActivePrimaryDirectory(), c.directory) << c.bytes;
    }
}

TEST_F(OfficeRecordTest, OversizedOrUnreadableRecordIsNeitherReadNorReplaced)
{
    // The keys stand at the very start, so a null answer shows that size rules out the whole file,
    // not just its tail.
    const std::string huge = "[ActiveProject]\nProjectFile=/a.kpj\n" + std::string(2 * 1024 * 1024, '#');
    WriteRecord(huge);
    CTarnwickOffice office;
    EXPECT_EQ(office.GetActiveProject(), nullptr);
    // A rewrite keeps the other lines of the file, which it cannot do for a record it does not
    // read.
    EXPECT_FALSE(office.DefineActiveProject("/b.kpj", "/b"));
    EXPECT_EQ(ReadFileBytes(Record()), huge);

    std::filesystem::remove(Record());
    // A directory cannot be read as a file even by the superuser, whom permission bits would not
    // stop.
    std::filesystem::create_directory(Record());
    EXPECT_EQ(office.GetActiveProject(), nullptr);
    EXPECT_FALSE(office.DefineActiveProject("/b.kpj", "/b"));
}

TEST_F(OfficeRecordTest, RecordLivesUnderHomeWhenXdgConfigHomeIsUnsetOrRelative)
{
    for (const char *xdg : {"", "relative/config"}) {
        ScopedEnv other("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(CTarnwickOffice::RecordPath(), dir / "home/.config/Korvalent/office.ini");
        CTarnwickOffice office;
        ASSERT_TRUE(office.DefineActiveProject("/h.kpj", "/h"));
        EXPECT_EQ(ActiveProjectOf(office), "/h.kpj");
    }
    // Record() is built from the scratch directory, not the environment, so this shows that
    // nothing went to the fixture's usual place.
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(OfficeRecordTest, RewriteKeepsOwnerAndGroupWhereTheyMayBeSet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another owner";
    WriteRecord("[ActiveProject]\nProjectFile=/old.kpj\n");
    ASSERT_EQ(chown(Record().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(Record().c_str(), 0640), 0);
    CTarnwickOffice office;
    ASSERT_TRUE(office.DefineActiveProject("/new.kpj", "/new"));
    struct stat st {};
    ASSERT_EQ(stat(Record().c_str(), &st), 0);
    // A file newly made by the superuser would normally belong to uid 0, so 65534 shows that the
    // owner was carried over.
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ActiveProjectOf(office), "/new.kpj");
}

// Whether the record can be replaced is known before anything else is changed for it, and
// its lock is held from then on; a record that DefineActiveProject would refuse is refused.
TEST_F(OfficeRecordTest, ReserveRecordTellsBeforehandWhetherTheRecordCanBeReplaced)
{
    struct Case {
        const char *what;
        std::function<void()> arrange;
        bool replaceable;
    };
    const Case cases[] = {
        {"no record yet, no directory either", [] {}, true},
        {"a record", [&] { WriteRecord("[ActiveProject]\nProjectFile=/a.kpj\n"); }, true},
        {"an oversized record", [&] { WriteRecord(std::string(2 * 1024 * 1024, ';')); }, false},
        {"a directory in its place", [&] { std::filesystem::create_directories(Record()); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case an empty start; the arrange step runs only after this.
        std::filesystem::remove_all(dir / "config");
        c.arrange();
        CTarnwickOffice office;
        CFileLock lock;
        EXPECT_EQ(office.ReserveRecord(lock), c.replaceable);
        // Evaluated after ReserveRecord, so the case without a record passes whether or not the
        // call creates the file: the lock must be held exactly when there is a file to lock.
        EXPECT_EQ(lock.IsHeld(), c.replaceable && std::filesystem::exists(Record()));
        // The lock is still held here, so it must not block the office's own write.
        EXPECT_EQ(office.DefineActiveProject("/p.kpj", "/p"), c.replaceable);
    }
}

// Where asked (a start with the active project named), recording the project the record
// already names leaves the file as it is; any other record is written as before, and so is
// the same record when not asked.
TEST_F(OfficeRecordTest, RecordThatAlreadySaysItIsKeptWhereAsked)
{
    const std::string same = "; mine\n[ActiveProject]\nProjectFile=/p.kpj\nPrimaryDirectory=/p\n";
    WriteRecord(same);
    // The inode number tells a replaced file from an untouched one where the bytes are equal. The
    // check inside is an EXPECT because ASSERT cannot be used in a function that returns a value.
    const auto inode = [this] {
        struct stat status {};
        EXPECT_EQ(lstat(Record().c_str(), &status), 0);
        return status.st_ino;
    };
    const ino_t before = inode();
    CTarnwickOffice office;
    ASSERT_TRUE(office.DefineActiveProject("/p.kpj", "/p", UnchangedFile::Keep));
    EXPECT_EQ(inode(), before) << "the same record was written again";
    EXPECT_EQ(ReadFileBytes(Record()), same);

    ASSERT_TRUE(office.DefineActiveProject("/p.kpj", "/p"));
    const ino_t rewritten = inode();
    EXPECT_NE(rewritten, before);
    EXPECT_EQ(ReadFileBytes(Record()), same);

    // Only the project differs, and that is enough for a write even with Keep.
    ASSERT_TRUE(office.DefineActiveProject("/q.kpj", "/p", UnchangedFile::Keep));
    EXPECT_NE(inode(), rewritten);
    EXPECT_EQ(ActiveProjectOf(office), "/q.kpj");
}
