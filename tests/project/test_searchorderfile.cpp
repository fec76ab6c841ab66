// plotvane.ini: the template's lines, the project's search-order lines, the backup, and
// that a failure never leaves a broken file behind.

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <functional>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "project/cquondeldoc.h"
#include "projecttest.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// Takes every message without a question, for work run in a child process.
class CLoggingPrompt : public IUserPrompt {
public:
    // The text is kept for the child to compare afterwards. The answer is No whatever the buttons
    // are, so a question is declined and the run goes on unattended.
    PromptAnswer Show(const UserMessage &message, PromptIcon, PromptButtons) override
    {
        const std::string text = message.English();
        m_log.push_back(text);
        return PromptAnswer::No;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return std::nullopt; }
    std::vector<std::string> m_log;
};

// The ground for the tests below: a document whose primary directory exists inside the sandbox and
// holds no plotvane.ini until a test writes one. Messages in the test process go through the
// scripted prompt, so a test states them before the call that raises them and then calls Verify.
class SearchOrderFile : public ::testing::Test {
protected:
    SearchOrderFile() : m_primary(m_box / "proj")
    {
        fs::create_directories(m_primary);
        m_doc.SetPrimaryDirectory(m_primary.c_str());
    }

    std::string Ini() const { return ReadFile(m_primary + "/plotvane.ini"); }
    // Ends in a bare LF. The CR LF cases build their own line instead.
    std::string PrimaryLine() const { return "dir [p] " + m_primary + "\n"; }
    // Looks for two shapes of temporary name directly in m_primary: a name that starts with kv, or
    // one with .tmp- anywhere in it. Subdirectories are not entered, and m_primary must exist,
    // since the iterator throws otherwise.
    bool TempFilesLeft() const
    {
        for (const auto &item : fs::directory_iterator(m_primary)) {
            const std::string name = item.path().filename().string();
            if (name.rfind("kv", 0) == 0 || name.find(".tmp-") != std::string::npos)
                return true;
        }
        return false;
    }

    struct stat Status(const std::string &name) const
    {
        // lstat describes a symbolic link itself and not its target, which the link tests depend
        // on. If the name does not exist the check fails and a zeroed struct comes back.
        struct stat st {};
        EXPECT_EQ(::lstat((m_primary + "/" + name).c_str(), &st), 0) << name;
        return st;
    }

    // Runs work in a child process (set up by prepare first, there) and gives its exit
    // status; what the child checks it reports through that status.
    static int InChild(const std::function<void()> &prepare, const std::function<int()> &work)
    {
        // The child works on a copy of the process, so a changed user, signal setting or resource
        // limit ends with it. It leaves through _exit, which skips exit handlers and destructors,
        // so the child does not run the fixture's clean-up on files the parent still needs.
        const pid_t pid = ::fork();
        if (pid == 0) {
            prepare();
            ::_exit(work());
        }
        int status = 0;
        // A failed fork, a failed wait and a child ended by a signal all give -1, which no exit
        // status can equal, as those run from 0 to 255.
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // As another user (uid and gid 65534) when the tests run as the superuser, who may write
    // any file; that user may enter the sandbox and write in the primary directory.
    std::function<void()> AsAnotherUser() const
    {
        // An ordinary user is already bound by file modes, so nothing has to be prepared. For the
        // superuser the two chmod calls below run at once, in the test process, while the change
        // of user waits in the returned function for the child.
        if (::geteuid() != 0)
            return [] {};
        ::chmod(m_box.Root().c_str(), 0755);
        ::chmod(m_primary.c_str(), 0777);
        // The group goes first: once the user id is no longer the superuser's, the process may not
        // change its group. Status 99 keeps a failed switch apart from the 1 and 2 that the tests'
        // own work returns.
        return [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        };
    }

    // Members are built in this order, whatever the constructor's list says: m_primary is made
    // from m_box, and m_doc takes m_prompt and m_host, so these have to come before them.
    Sandbox m_box;
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
    std::string m_primary;
};

} // namespace

TEST_F(SearchOrderFile, DirLinesReplaceTheFirstDirLineAndWhatFollows)
{
    // The first dir line is the upper-case one, so matching ignores case. a=1 stays; b=2 stands
    // after that line and is dropped together with the second dir line.
    WriteFile(m_primary + "/plotvane.ini", "a=1\nDIR [r] x\nb=2\ndir [w] y\n");
    ASSERT_TRUE(m_doc.AddLib("/lib/std", "std", LibReadonly, -1));
    ASSERT_TRUE(m_doc.AddLib("/mega", "", LibMegafile, -1));
    ASSERT_TRUE(m_doc.AddLib("/own", "mine", LibWriteable, -1));
    // 7 is cast in as a type outside the ones used above; its line is still written, with empty
    // brackets.
    ASSERT_TRUE(m_doc.AddLib("/odd", "", static_cast<LibraryType>(7), -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine() +
                         "dir [r] /lib/std (std)\n"
                         "dir [rm] /mega\n"
                         "dir [w] /own (mine)\n"
                         "dir [] /odd\n");
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, TemplateLinesAreCopiedByteForByte)
{
    ASSERT_TRUE(m_doc.AddLib("/lib/std", "std", LibReadonly, -1));
    const std::string crlfLines = "dir [p] " + m_primary + "\r\ndir [r] /lib/std (std)\r\n";
    const std::string lfLines = PrimaryLine() + "dir [r] /lib/std (std)\n";
    // One line of 5000 characters, which has to come through whole and without an added break.
    const std::string longLine(5000, 'v');
    // The first word is 130 letters long and dir is only the second word, so the line is copied
    // like any other and does not start the replaced part.
    const std::string longToken = std::string(130, 'd') + " dir\n"; // not a dir line
    struct Case {
        const char *what;
        std::string in;
        std::string out;
    };
    // In the first case the line that ends the copied part begins with blanks and a tab, so
    // leading white space does not hide the word. The strings with a NUL byte need explicit
    // lengths, as a plain literal would end at the NUL: 15 counts a=1, the NUL, hidden, a line
    // end, b=2 and a line end (3+1+6+1+3+1).
    const Case cases[] = {
        {"plain lines", "[Settings]\n" + longLine + "\n\n   \n" + longToken + "  \tdir\t[r] /old\nz=9\n",
         "[Settings]\n" + longLine + "\n\n   \n" + longToken + lfLines},
        {"CR LF lines keep their CR; the new lines end the same way",
         "[Settings]\r\nx=1\r\nDIR [r] /old\r\nz=9\r\n", "[Settings]\r\nx=1\r\n" + crlfLines},
        {"a dir line with nothing after the word", "x=1\r\ndir\r\nz=9\r\n", "x=1\r\n" + crlfLines},
        {"the first line end decides for the new lines", "a=1\nb=2\r\ndir [p] /x\r\n", "a=1\nb=2\r\n" + lfLines},
        {"no dir line and no final line end", "a=1\nb=2", "a=1\nb=2\n" + lfLines},
        {"CR LF, no dir line, no final line end", "a=1\r\nb=2", "a=1\r\nb=2\r\n" + crlfLines},
        {"a NUL byte inside a line", std::string("a=1\0hidden\nb=2\ndir [p] /x\n", 24),
         std::string("a=1\0hidden\nb=2\n", 15) + lfLines},
        {"a NUL byte in the last line", std::string("a=1\nb\0=2", 8), std::string("a=1\nb\0=2\n", 9) + lfLines},
        {"an empty template", "", lfLines},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts its own template in place, since the previous result would otherwise
        // serve as the next one.
        WriteFile(m_primary + "/plotvane.ini", c.in);
        EXPECT_TRUE(m_doc.WriteSearchOrderFile());
        // Compared inside EXPECT_TRUE so that a failure prints the first 300 characters and not a
        // line of 5000.
        EXPECT_TRUE(Ini() == c.out) << Ini().substr(0, 300);
    }
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, TemplateWithoutDirLinesGetsTheProjectLinesAppended)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\nb=2"); // no final newline
    m_doc.WriteSearchOrderFile();
    // A line end is added after b=2 first; without it the result would read b=2dir and hold no dir
    // line.
    EXPECT_EQ(Ini(), "a=1\nb=2\n" + PrimaryLine());

    ASSERT_TRUE(m_doc.AddLib("/lib/std", "", LibReadonly, -1));
    // The first write left a dir line in the file, so a template without one has to be put back
    // before the second half.
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine() + "dir [r] /lib/std\n");
}

TEST_F(SearchOrderFile, SuiteTemplateAlongTdirWhenTheProjectHasNone)
{
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "suite=1\ndir [p] /x\n");
    // Both places hold a template; the expected latest=1 shows that the one in the latest
    // subdirectory is taken before the one directly under TDIR.
    WriteFile(m_box / "suite/latest/plotvane.ini", "latest=1\ndir [p] /x\n");
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "latest=1\n" + PrimaryLine());
    // The project had no plotvane.ini of its own, so there was nothing to keep as a backup.
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));

    // From now on the project's own file is the template.
    WriteFile(m_primary + "/plotvane.ini", "own=1\ndir [p] /x\n");
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(Ini(), "own=1\n" + PrimaryLine());
}

TEST_F(SearchOrderFile, RewritingTwiceKeepsTheFirstResultAsBackup)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\ndir [p] /x\n");
    ASSERT_TRUE(m_doc.AddLib("/one", "", LibReadonly, -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "a=1\ndir [p] /x\n");
    const std::string first = Ini();
    // The second write takes the first result as its template. Its dir lines are replaced and not
    // added to, so /one appears once in the final file, and the backup moves on from the original
    // text to the first result.
    ASSERT_TRUE(m_doc.AddLib("/two", "", LibReadonly, -1));
    m_doc.WriteSearchOrderFile();
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), first);
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine() + "dir [r] /one\ndir [r] /two\n");
}

// Where asked (a start with the active project named), a file that already holds what it
// would be written with is left as it is (its inode stays); whatever would change is
// written, the backup's mode included. Otherwise every rewrite replaces both files.
TEST_F(SearchOrderFile, FilesThatAlreadyHoldTheirBytesAreKeptWhereAsked)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\ndir [p] /x\n");
    ASSERT_TRUE(m_doc.AddLib("/one", "", LibReadonly, -1));
    ASSERT_TRUE(m_doc.WriteSearchOrderFile());
    const std::string first = Ini();
    ASSERT_TRUE(m_doc.WriteSearchOrderFile()); // the backup becomes the first result
    // Inode numbers tell a file left alone from one replaced by equal bytes, which a comparison of
    // contents cannot do.
    const ino_t ini = Status("plotvane.ini").st_ino;
    const ino_t bak = Status("plotvane.bak").st_ino;

    ASSERT_TRUE(m_doc.WriteSearchOrderFile({}, UnchangedFile::Keep));
    EXPECT_EQ(Status("plotvane.ini").st_ino, ini) << "plotvane.ini was written again";
    EXPECT_EQ(Status("plotvane.bak").st_ino, bak) << "plotvane.bak was written again";
    EXPECT_EQ(Ini(), first);
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), first);

    // The backup's mode differs from the file's: it is refreshed, the file is left.
    ASSERT_EQ(::chmod((m_primary + "/plotvane.bak").c_str(), 0600), 0);
    ASSERT_TRUE(m_doc.WriteSearchOrderFile({}, UnchangedFile::Keep));
    const ino_t refreshed = Status("plotvane.bak").st_ino;
    EXPECT_NE(refreshed, bak);
    // Only permission bits are compared, as 07777 masks out the file type.
    EXPECT_EQ(Status("plotvane.bak").st_mode & 07777, Status("plotvane.ini").st_mode & 07777);
    EXPECT_EQ(Status("plotvane.ini").st_ino, ini);

    // Not asked: both are written again, as they are.
    ASSERT_TRUE(m_doc.WriteSearchOrderFile());
    EXPECT_NE(Status("plotvane.ini").st_ino, ini);
    EXPECT_NE(Status("plotvane.bak").st_ino, refreshed);
    EXPECT_EQ(Ini(), first);

    // A new search order is written, with the previous one as the backup.
    ASSERT_TRUE(m_doc.AddLib("/two", "", LibReadonly, -1));
    // Read again here, because the plain write above gave the file a new inode and the number in
    // ini no longer applies.
    const ino_t before = Status("plotvane.ini").st_ino;
    ASSERT_TRUE(m_doc.WriteSearchOrderFile({}, UnchangedFile::Keep));
    EXPECT_NE(Status("plotvane.ini").st_ino, before);
    EXPECT_EQ(Ini(), first + "dir [r] /two\n");
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), first);
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, ReplacementKeepsThePermissions)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    // Under the usual umask of 022 a new file would get 0644, so finding 0640 afterwards shows
    // that the old file's mode was carried over.
    ASSERT_EQ(::chmod((m_primary + "/plotvane.ini").c_str(), 0640), 0);
    m_doc.WriteSearchOrderFile();
    struct stat st;
    ASSERT_EQ(::stat((m_primary + "/plotvane.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Ini(), "a=1\n" + PrimaryLine());
}

TEST_F(SearchOrderFile, NewFileGetsTheUsualPermissions)
{
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "a=1\n");
    // The umask belongs to the whole process, so it is fixed for this one call and put back right
    // after it. A request for 0666 less 022 gives the expected 0644.
    const mode_t old = ::umask(022);
    m_doc.WriteSearchOrderFile();
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat((m_primary + "/plotvane.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(SearchOrderFile, NoTemplateAnywhere)
{
    // Without a template the project's own lines are not written alone: one message appears and no
    // file is made.
    m_prompt.ExpectMessage("Unable to read plotvane.ini", PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.ini"));
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, MissingPrimaryDirectoryLeftUncreatedGivesNoTemporaryFile)
{
    // A primary directory that does not exist can hold no template, so the suite provides one and
    // the run gets as far as making its temporary file.
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "a=1\n");
    const std::string missing = m_box / "nowhere";
    m_doc.SetPrimaryDirectory(missing.c_str());
    // Messages are expected in the order they appear. No declines only the creation of the
    // directory; the write still goes on and then fails at the temporary file, so a second message
    // follows.
    m_prompt.ExpectMessage("Primary directory '" + missing + "' does not exist, create it?",
                           PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
    // The Part's text, then where and why on a line of its own.
    m_prompt.ExpectMessage("Unable to create temporary plotvane.ini file\nin " + missing
                               + ": No such file or directory.",
                           PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(TempFilesLeft());

    // A file where the directory should be.
    WriteFile(missing, "not a directory\n");
    // The same question is asked when a plain file has the name, but the system's reason changes
    // from a missing entry to a path that is not a directory. The file itself must come out
    // unchanged.
    m_prompt.ExpectMessage("Primary directory '" + missing + "' does not exist, create it?",
                           PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
    m_prompt.ExpectMessage("Unable to create temporary plotvane.ini file\nin " + missing + ": Not a directory.",
                           PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(ReadFile(missing), "not a directory\n");
}

// The system's reason is in the user's language where the system has it: generated here,
// the German locale names the two failures above in German.
TEST_F(SearchOrderFile, TheSystemsReasonFollowsTheUsersLanguage)
{
    const std::string locales = m_box / "locales";
    fs::create_directories(locales);
    // Built in the sandbox and found through LOCPATH, so the locale need not be installed on the
    // machine. When localedef is not there or fails, the test is skipped.
    const std::string make = "localedef -i de_DE -f UTF-8 '" + locales + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0)
        GTEST_SKIP() << "no German locale can be made here (localedef of the locales package)";
    ::setenv("LOCPATH", locales.c_str(), 1);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // Copied into strings at once, as a later strerror call may reuse the buffer.
    const std::string notFound = std::strerror(ENOENT);
    const std::string notDirectory = std::strerror(ENOTDIR);
    // Locale and environment belong to the whole process, so the skip below and the normal end
    // both undo them; later tests expect the English reasons.
    const auto restore = [] {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
    };
    // Setting the locale can succeed while the translated messages are not installed. strerror
    // then still answers in English, and the German texts below could not match.
    if (!german || notFound == "No such file or directory") {
        restore();
        GTEST_SKIP() << "the system has no German texts for its reasons (libc-l10n)";
    }
    m_box.SetTdir(m_box / "suite");
    WriteFile(m_box / "suite/plotvane.ini", "a=1\n");
    const std::string missing = m_box / "nowhere";
    m_doc.SetPrimaryDirectory(missing.c_str());
    m_prompt.ExpectMessage("Primary directory '" + missing + "' does not exist, create it?",
                           PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
    // Only the reason after the colon is German; the program's own words before it are still
    // expected in English.
    m_prompt.ExpectMessage("Unable to create temporary plotvane.ini file\nin " + missing
                               + ": Datei oder Verzeichnis nicht gefunden.",
                           PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    WriteFile(missing, "not a directory\n");
    m_prompt.ExpectMessage("Primary directory '" + missing + "' does not exist, create it?",
                           PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
    m_prompt.ExpectMessage("Unable to create temporary plotvane.ini file\nin " + missing + ": Ist kein Verzeichnis.",
                           PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    restore();
    EXPECT_TRUE(m_prompt.Verify());
}

TEST_F(SearchOrderFile, UnacceptablePrimaryDirectoryWritesNothing)
{
    WriteFile(m_primary + "/plotvane.ini", "old\n");
    // Three blanks count as blank, so the path is refused although the string is not empty.
    m_doc.SetPrimaryDirectory("   ");
    m_prompt.ExpectMessage("A blank Primary Directory string is not allowed", PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());

    // Written as it stands, this path would end its own line early and add a second dir line to
    // the file. It is refused as a whole, and the old file stays without a backup being made.
    m_doc.SetPrimaryDirectory((m_primary + "\ndir [w] /evil").c_str());
    m_prompt.ExpectMessage(
        "A Primary Directory with a line break or another control character is not allowed",
        PromptIcon::Error);
    m_doc.WriteSearchOrderFile();
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(Ini(), "old\n");
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));
}

TEST_F(SearchOrderFile, NoControlCharacterEverReachesTheFile)
{
    WriteFile(m_primary + "/plotvane.ini", "dir [p] /x\n");
    // The path and the alias are checked separately: the first call has its line break in the
    // path, the second has CR LF in the alias.
    EXPECT_FALSE(m_doc.AddLib("/a\ndir [w] /evil", "", LibReadonly, -1));
    EXPECT_FALSE(m_doc.AddLib("/a", "x\r\ny=1", LibReadonly, -1));
    // An entry put into the list directly, past the document's checks, is left out.
    m_doc.GetLibraries().Add(LibReadonly, "/b\nevil=1", "");
    ASSERT_TRUE(m_doc.AddLib("/good", "", LibReadonly, -1));
    m_doc.WriteSearchOrderFile();
    // The entry added directly is missing entirely; it is not cut at its line break, which would
    // have left a line for /b.
    EXPECT_EQ(Ini(), PrimaryLine() + "dir [r] /good\n");
}

TEST_F(SearchOrderFile, PlantedLinksAreNeverFollowed)
{
    // Outside the primary directory, so a change to it could come only through one of the links.
    const std::string victim = m_box / "victim";
    WriteFile(victim, "precious\n");
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    fs::create_symlink(victim, m_primary + "/plotvane.bak");
    // The link at the backup's name is replaced by a regular file holding the old text, and its
    // target keeps its own.
    EXPECT_TRUE(m_doc.WriteSearchOrderFile());
    EXPECT_EQ(ReadFile(victim), "precious\n");
    EXPECT_TRUE(S_ISREG(Status("plotvane.bak").st_mode));
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "a=1\n");

    // A link in place of plotvane.ini is neither read as the template nor written through.
    fs::remove(m_primary + "/plotvane.ini");
    fs::create_symlink(victim, m_primary + "/plotvane.ini");
    m_prompt.ExpectMessage("Unable to write plotvane.ini: " + m_primary +
                               "/plotvane.ini is a symbolic link, which is not followed",
                           PromptIcon::Error);
    // Refused before anything is touched: the link stays a link, and the backup still holds the
    // text from the first write.
    EXPECT_FALSE(m_doc.WriteSearchOrderFile());
    EXPECT_TRUE(m_prompt.Verify());
    EXPECT_EQ(ReadFile(victim), "precious\n");
    EXPECT_TRUE(S_ISLNK(Status("plotvane.ini").st_mode));
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "a=1\n");
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, BackupAndResultKeepModeOwnerAndGroup)
{
    const bool root = ::geteuid() == 0;
    // Only the superuser can give a file to someone else, so only then does the check cover a
    // foreign owner. Other users set their own ids, which changes nothing.
    const uid_t owner = root ? 65534 : ::geteuid();
    const gid_t group = root ? 65534 : ::getegid();
    // With the umask of 022 set below, a newly created file would normally get 0644. None of these
    // three modes equals it, so each has to be copied from the old file.
    for (const mode_t mode : {0600u, 0640u, 0604u}) {
        SCOPED_TRACE(mode);
        WriteFile(m_primary + "/plotvane.ini", "a=1\n");
        ASSERT_EQ(::chmod((m_primary + "/plotvane.ini").c_str(), mode), 0);
        ASSERT_EQ(::chown((m_primary + "/plotvane.ini").c_str(), owner, group), 0);
        const mode_t old = ::umask(022);
        EXPECT_TRUE(m_doc.WriteSearchOrderFile());
        ::umask(old);
        for (const char *name : {"plotvane.ini", "plotvane.bak"}) {
            const struct stat st = Status(name);
            EXPECT_EQ(st.st_mode & 07777, mode) << name;
            EXPECT_EQ(st.st_uid, owner) << name;
            EXPECT_EQ(st.st_gid, group) << name;
        }
        EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "a=1\n");
    }
}

TEST_F(SearchOrderFile, ReadOnlyFileIsRefusedAndNothingIsWritten)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    ASSERT_EQ(::chmod((m_primary + "/plotvane.ini").c_str(), 0444), 0);
    const std::string expected =
        "Unable to write plotvane.ini: cannot replace " + m_primary + "/plotvane.ini: Permission denied";
    // The child may write in the directory, and a rename over a file asks for no write permission
    // on the file itself. The refusal therefore has to come from the writer respecting the mode
    // 0444.
    const int status = InChild(AsAnotherUser(), [&] {
        // The child has a prompt and a document of its own: expectations met or missed on m_prompt
        // there would be lost with the child's memory. What it finds out travels back as its exit
        // status.
        CLoggingPrompt prompt;
        CQuondelDoc doc(prompt, m_host);
        doc.SetPrimaryDirectory(m_primary.c_str());
        if (doc.WriteSearchOrderFile())
            return 1;
        // Comparing the whole log also fails when the right message is followed by another.
        return prompt.m_log == std::vector<std::string>{expected} ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: written, 2: other messages";
    EXPECT_EQ(Ini(), "a=1\n");
    EXPECT_FALSE(fs::exists(m_primary + "/plotvane.bak"));
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, FullDiskKeepsTheOldBackupAndFile)
{
    // The long line stands before the dir line and so belongs to the copied part. Both the backup,
    // 20014 bytes, and the new file are thus far above the 4096 allowed below.
    const std::string big = "; " + std::string(20000, 'x') + "\ndir [p] /x\n";
    WriteFile(m_primary + "/plotvane.ini", big);
    WriteFile(m_primary + "/plotvane.bak", "earlier backup\n");
    // Files may grow to 4 KiB only: the copy and the new file cannot be written whole.
    const auto smallDisk = [] {
        // Going over the limit raises SIGXFSZ, which would end the process by default. Once it is
        // ignored, the write fails with an error that the document can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered too, and an ordinary user cannot raise that again, so this has
        // to happen in a child.
        const struct rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const int status = InChild(smallDisk, [&] {
        CLoggingPrompt prompt;
        CQuondelDoc doc(prompt, m_host);
        doc.SetPrimaryDirectory(m_primary.c_str());
        if (doc.WriteSearchOrderFile())
            return 1;
        // Just one message is allowed, and it names the backup, which shows that the backup is
        // written before the new file. The path between the two checked pieces is left open.
        const bool said = prompt.m_log.size() == 1 &&
                          prompt.m_log[0].rfind("Unable to write plotvane.ini: the backup plotvane.bak cannot be "
                                                "refreshed: cannot write ", 0) == 0 &&
                          prompt.m_log[0].find(": File too large") != std::string::npos;
        return said ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: written, 2: another message";
    EXPECT_EQ(ReadFile(m_primary + "/plotvane.bak"), "earlier backup\n");
    EXPECT_EQ(Ini(), big);
    EXPECT_FALSE(TempFilesLeft());
}

TEST_F(SearchOrderFile, LeftoversOfTheEarlierWriterAreRemovedWhenClearlyOurs)
{
    WriteFile(m_primary + "/plotvane.ini", "a=1\n");
    // What a finished file of this directory looks like: template line, primary directory line,
    // library line.
    const std::string ours = "a=1\n" + PrimaryLine() + "dir [r] /lib\n";
    struct Case {
        const char *name;
        std::string bytes;
        bool old;
        bool removed;
    };
    // A file goes only when three things agree: the name is kv and six letters or digits, the text
    // holds this directory's own primary line, and it is not recent. kvTorn00 lacks the library
    // line and still goes. kvlonger1 has seven characters after kv, and kv-dash0 has six but one
    // is a dash, so both stay.
    const Case cases[] = {
        {"kvAb12Cd", ours, true, true},
        {"kvTorn00", "a=1\n" + PrimaryLine(), true, true},
        {"kvFresh0", ours, false, false},              // a save may be writing it now
        {"kvOthers", "a=1\ndir [p] /elsewhere\n", true, false}, // not this directory's
        {"kvnotes1", "my notes\n", true, false},        // a file of the user's
        {"kvlonger1", ours, true, false},               // not the pattern
        {"kv-dash0", ours, true, false},
    };
    for (const Case &c : cases) {
        const std::string path = m_primary + "/" + c.name;
        WriteFile(path, c.bytes);
        if (c.old) {
            // Access and modification times are both set back by 120 seconds. Files not marked old
            // keep the time at which they were just written.
            const struct timespec times[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
    }
    // The removal happens as part of an ordinary write. TempFilesLeft is of no use here, since the
    // kv files that must stay would make it answer true.
    EXPECT_TRUE(m_doc.WriteSearchOrderFile());
    for (const Case &c : cases)
        EXPECT_EQ(fs::exists(m_primary + "/" + c.name), !c.removed) << c.name;
}

// When plotvane.bak cannot take the previous file, plotvane.ini is not replaced: the
// previous search order would otherwise survive nowhere.
TEST_F(SearchOrderFile, BackupThatCannotBeRefreshedKeepsTheOldFile)
{
    const bool root = ::geteuid() == 0;
    const std::string ini = m_primary + "/plotvane.ini";
    const std::string bak = m_primary + "/plotvane.bak";
    // Small enough to be written under the disk limit below: the lines after the template's
    // first "dir" line are dropped, so the new file is short while the backup is not.
    const std::string old = "dir [p] /x\n; " + std::string(20000, 'x') + "\n";
    // The two functions run in different processes: arrange changes files, which the child sees
    // too, while prepare changes the process itself and must not reach the tests that follow.
    struct Case {
        const char *what;
        bool needsRoot;
        std::function<void()> arrange; // in the test process
        std::function<void()> prepare; // in the child, before it writes
        const char *reason;
    };
    const auto asOther = AsAnotherUser();
    // Under the superuser the first case hands both files to the child's user, so only the
    // backup's mode 0444 stands in the way. The second hands over plotvane.ini alone; the backup
    // stays with the superuser, and in a directory with the sticky bit another user may not
    // replace it. The third needs no other user, as a file size limit binds the superuser too.
    const Case cases[] = {
        {"read-only backup", false,
         [&] {
             ::chmod(bak.c_str(), 0444);
             if (root) {
                 ::chown(ini.c_str(), 65534, 65534);
                 ::chown(bak.c_str(), 65534, 65534);
             }
         },
         asOther, "Permission denied"},
        {"another user's backup in a shared directory", true,
         [&] {
             ::chown(ini.c_str(), 65534, 65534);
             ::chmod(m_primary.c_str(), 01777);
         },
         asOther, "Permission denied"},
        {"full disk", false, [] {},
         [] {
             std::signal(SIGXFSZ, SIG_IGN);
             const struct rlimit limit {4096, 4096};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "File too large"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !root)
            continue; // another user's file needs the superuser to make it
        // Made anew in each round, as arrange may have left them with another owner or without
        // write permission.
        WriteFile(ini, old);
        WriteFile(bak, "earlier backup\n");
        c.arrange();
        const std::string prefix = "Unable to write plotvane.ini: the backup plotvane.bak cannot be refreshed: ";
        const int status = InChild(c.prepare, [&] {
            CLoggingPrompt prompt;
            CQuondelDoc doc(prompt, m_host);
            doc.SetPrimaryDirectory(m_primary.c_str());
            if (doc.WriteSearchOrderFile())
                return 1;
            // The three cases share the beginning of the message and differ in the system's
            // reason, so the reason is searched for anywhere after it.
            const bool said = prompt.m_log.size() == 1 && prompt.m_log[0].rfind(prefix, 0) == 0
                              && prompt.m_log[0].find(c.reason) != std::string::npos;
            return said ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << "1: written, 2: another message";
        EXPECT_TRUE(ReadFile(ini) == old) << "plotvane.ini was changed"; // too long to print
        EXPECT_EQ(ReadFile(bak), "earlier backup\n");
        EXPECT_FALSE(TempFilesLeft());
        ::chmod(m_primary.c_str(), 0755);
        // Deleting needs write permission on the directory and not on the file, so the backup with
        // mode 0444 goes as well. Both must be gone before the next round writes them again.
        fs::remove(ini);
        fs::remove(bak);
    }
}
