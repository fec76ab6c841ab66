// Opening message files: the search along TDIR, the product and version test, second opens,
// the index and its limits, damaged files, handles, and the library's own kvlib.kmb.
#include <kvlib/kvmsg.h>
#include <kvlib/kvtdir.h>

#include "kvlogdirenv.h"
#include "kvmsgtest.h"
#include "kvtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

namespace {

using kvtest::Caught;
using kvtest::catchIn;
using kvtest::KmbFile;

// Counts the entries of /proc/self/fd. The number includes "." and ".." and the descriptor that
// opendir() itself holds, so it is too high as a total and only good for comparing two calls.
int openDescriptors()
{
    int n = 0;
    if (DIR *d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

// The consumer has no captures, so that it converts to a plain function pointer. The string
// travels through the data pointer instead, and the text is copied into it during the call.
std::string textOf(kvMsgFileT *f, int number)
{
    std::string text;
    kvMsgText(f, number, [](void *data, const char *t) {
        *static_cast<std::string *>(data) = t;
        // This answer is dropped here; that kvMsgText hands the answer back is tested separately
        // with 42.
        return 7;
    }, &text);
    return text;
}

// Message files are found in a temporary directory on TDIR, and kvlib.kmb in the build tree.
class KvMsg : public testing::Test {
protected:
    // dir is declared before tdir_, so its path exists when tdir_ is built, and tdir_ is destroyed
    // first. Swapping the two members would pass on the path of a directory not yet constructed.
    KvMsg() : tdir_(dir.Path()) {}

    // A name no other test has opened: open files stay open for the whole run.
    std::string fresh()
    {
        // The counter is static, so it runs on across the fixture objects that GoogleTest makes
        // for each test: msgtest1, msgtest2 and so on.
        static int serial = 0;
        return "msgtest" + std::to_string(++serial);
    }
    // Compiles the source into dir/<name>.kmb.
    void compile(const std::string &name, const std::string &source)
    {
        kvtest::Compiled c = kvtest::compileMessages(dir.Path(), name, source);
        // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on
        // and then fails at its own open.
        ASSERT_EQ(c.status, 0) << c.output;
    }
    // Puts the image under a new name and returns the name without ".kmb", which is the form
    // kvMsgFileOpen takes.
    std::string write(const KmbFile &file)
    {
        std::string name = fresh();
        kvtest::writeFile(dir / (name + ".kmb"), file.bytes());
        return name;
    }
    static KmbFile oneText()
    {
        KmbFile k;
        // The explicit length 8 takes in the NUL after the seven characters of "[E]five". Without
        // it the stored text would have no terminator and reading it would give error 1024.
        k.texts.push_back({5, std::string("[E]five", 8)});
        return k;
    }

    ScratchDir dir;

private:
    kvtest::LibMessagesOnTdir tdir_;
};

TEST_F(KvMsg, OpensAlongTdirAndHandsTheRawTextToTheConsumer)
{
    std::string name = fresh();
    // The numbers stand in falling order, 12 before 3, so finding both also depends on the
    // compiler sorting its index.
    compile(name, "#define A 12 /* \"[W]twelve %s\" */\n#define B 3 /* \"[E]three\" */\n");
    kvMsgFileT *f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(kvMsgGetFilename(f), name.c_str());
    std::string seen;
    int answer = kvMsgText(f, 12, [](void *data, const char *t) {
        *static_cast<std::string *>(data) = t;
        return 42;
    }, &seen);
    EXPECT_EQ(seen, "[W]twelve %s");
    EXPECT_EQ(answer, 42) << "the consumer's answer comes back";
    // Reads message 12 a second time, so a repeated read must give the same text as the first.
    EXPECT_EQ(textOf(f, 12), "[W]twelve %s");
    EXPECT_EQ(textOf(f, 3), "[E]three");
    kvMsgFileClose(f);
}

TEST_F(KvMsg, FilesOfOtherByteOrderAndLongSizeReadTheSame)
{
    // The four values run through both states of the two low bits. 0x84 is what the compiler test
    // expects in a file made on this machine; the other three must be converted while reading.
    for (int flags : {0x84, 0x85, 0x86, 0x87}) {
        SCOPED_TRACE(flags);
        KmbFile k = oneText();
        k.flags = flags;
        k.product = "prod";
        k.major = 2;
        std::string name = write(k);
        // Asking for a product and a minimum makes the open use the header's string and version
        // number as well, so the conversion is tested beyond the index and the text.
        kvMsgFileT *f = kvMsgFileOpen(name.c_str(), "prod", nullptr, "2.0.0", nullptr);
        EXPECT_EQ(textOf(f, 5), "[E]five");
        kvMsgFileClose(f);
    }
}

TEST_F(KvMsg, VersionTestTakesProductVersionMinimumAndMaximum)
{
    KmbFile k = oneText();
    k.product = "prod";
    // The version string and the three numbers are set separately because they serve different
    // tests. The version argument is compared with the string, so "5.2" fails against "5.2.1",
    // while minimum and maximum are compared with major, minor and patch.
    k.version = "5.2.1";
    k.major = 5;
    k.minor = 2;
    k.patch = 1;
    // Null means that part is not tested. The file is 5.2.1: minimum 5.2.2 fails because major and
    // minor agree and patch 1 is below 2. Maximum 5.10.0 passes because minor 2 is below 10,
    // whereas a text comparison would put "5.10.0" before "5.2.1" and fail.
    struct Case {
        const char *product, *version, *minimum, *maximum;
        bool passes;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, true},
        {"prod", "5.2.1", nullptr, nullptr, true},
        {"Prod", nullptr, nullptr, nullptr, false}, // compared exactly
        {"pro", nullptr, nullptr, nullptr, false},
        {nullptr, "5.2", nullptr, nullptr, false},
        {nullptr, nullptr, "5.0.0", nullptr, true},
        {nullptr, nullptr, "5.2.1", "5.2.1", true},
        {nullptr, nullptr, "5.2.2", nullptr, false},
        {nullptr, nullptr, "6.0.0", nullptr, false},
        {nullptr, nullptr, "4.9.9", nullptr, true},  // an older minor does not matter
        {nullptr, nullptr, nullptr, "6.0.0", true},  // nor a newer major in the maximum
        {nullptr, nullptr, nullptr, "5.10.0", true}, // numbers, not text
        {nullptr, nullptr, nullptr, "5.2.0", false},
        {nullptr, nullptr, nullptr, "4.99.99", false},
        {nullptr, nullptr, "junk", "more junk", true}, // unreadable: the defaults
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.minimum ? c.minimum : "-") + " " + (c.maximum ? c.maximum : "-"));
        // Each case gets its own file name. A name that is already open would be answered with the
        // file in memory, and the descriptor count would show nothing.
        std::string name = write(k);
        kvMsgLibFile(); // open for good before the count: errors take their texts from it
        int before = openDescriptors();
        kvMsgFileT *f = nullptr;
        Caught e = catchIn([&] { f = kvMsgFileOpen(name.c_str(), c.product, c.version, c.minimum, c.maximum); });
        EXPECT_EQ(!e.caught, c.passes) << e.text;
        if (c.passes) {
            kvMsgFileClose(f);
            continue;
        }
        // The full text is compared, including the path in the scratch directory, so the message
        // must name the file that was found and not only the name asked for.
        EXPECT_EQ(e.text, "kvlib-E-1007: in call to routine kvMsgFileOpen(): Message file `" +
                              dir / (name + ".kmb") + "' failed its product or version test.");
        EXPECT_EQ(e.mask, kvErrClassData);
        EXPECT_EQ(openDescriptors(), before) << "the failed file is closed";
        // Not left open: the next open loads it again, and it passes without a test.
        f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(textOf(f, 5), "[E]five");
        kvMsgFileClose(f);
    }
}

TEST_F(KvMsg, MinimumAloneAcceptsAnyLaterMajor)
{
    for (int major : {4, 5, 6, 12345}) {
        SCOPED_TRACE(major);
        KmbFile k = oneText();
        k.major = major;
        std::string name = write(k);
        // The close runs only when the open returns. Major 4 is refused against 5.0.0, while 5, 6
        // and 12345 pass because no maximum is given.
        Caught e = catchIn([&] { kvMsgFileClose(kvMsgFileOpen(name.c_str(), nullptr, nullptr, "5.0.0", nullptr)); });
        EXPECT_EQ(e.caught, major < 5) << e.text;
    }
    // A part longer than five digits counts by its first five.
    KmbFile k = oneText();
    // The minimum "123459.0.0" is read as 12345.0.0, which equals the file's version and passes.
    // Read in full, 123459 would be above 12345 and the open would fail.
    k.major = 12345;
    std::string name = write(k);
    EXPECT_FALSE(catchIn([&] { kvMsgFileClose(kvMsgFileOpen(name.c_str(), nullptr, nullptr, "123459.0.0", nullptr)); }).caught);
}

TEST_F(KvMsg, WithoutProductOrVersionStringsTheirTestFails)
{
    // oneText() sets neither string. Asking for one must then fail with 1007; an absent string
    // does not count as a match.
    std::string name = write(oneText());
    EXPECT_EQ(catchIn([&] { kvMsgFileOpen(name.c_str(), "prod", nullptr, nullptr, nullptr); }).number, 1007);
    EXPECT_EQ(catchIn([&] { kvMsgFileOpen(name.c_str(), nullptr, "1.0.0", nullptr, nullptr); }).number, 1007);
}

TEST_F(KvMsg, FailedVersionTestIsOnlyAWarningWithKvMsgNoVersion)
{
    KmbFile k = oneText();
    k.major = 3;
    std::string name = write(k);
    // Major 3 is below the minimum 4.0.0, which without this variable raises error 1007, as the
    // tests above show.
    ScopedEnv noVersion("KV_MSGNOVERSION", "1");
    testing::internal::CaptureStderr();
    kvMsgFileT *f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, "4.0.0", nullptr);
    std::string shown = testing::internal::GetCapturedStderr();
    // All of the captured output is compared, so the warning must appear exactly once with nothing
    // around it.
    EXPECT_EQ(shown, "kvlib-W: " + dir / (name + ".kmb") + ": Message file failed versioning check.\n");
    EXPECT_EQ(textOf(f, 5), "[E]five") << "the file is used all the same";
    kvMsgFileClose(f);
}

TEST_F(KvMsg, SecondOpenOfANameIsTheSameFileWithOneMoreReferenceAndTestsAgain)
{
    KmbFile k = oneText();
    k.major = 2;
    std::string name = write(k);
    kvMsgFileT *f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    // The same pointer comes back and the file now has two references. The file's major is 2, so
    // minimum 2.0.0 passes.
    EXPECT_EQ(kvMsgFileOpen(name.c_str(), nullptr, nullptr, "2.0.0", nullptr), f);
    // The failed open must not keep a reference of its own. Two opens succeeded, so two closes
    // must finish the file; a leftover third reference would keep the handle valid and the last
    // check would not see 1020.
    Caught e = catchIn([&] { kvMsgFileOpen(name.c_str(), nullptr, nullptr, "3.0.0", nullptr); });
    EXPECT_EQ(e.number, 1007) << "the new arguments are tested";
    kvMsgFileClose(f);
    EXPECT_STREQ(kvMsgGetFilename(f), name.c_str()) << "one reference left";
    kvMsgFileClose(f);
    EXPECT_EQ(catchIn([&] { kvMsgGetFilename(f); }).number, 1020) << "closed for the last time";
}

TEST_F(KvMsg, IndexCountUpToTheLimitIsAccepted)
{
    KmbFile k;
    k.texts.push_back({1, std::string("[E]shared", 10)});
    // This first image only reserves the name. It is overwritten with the large one before the
    // file is opened.
    std::string name = write(k);
    // 200000 entries that all point at the one text.
    std::string bytes = k.bytes();
    // The index ends the file. With one message it is a 4-byte count and one 12-byte entry, 16
    // bytes together.
    std::size_t index = bytes.size() - 16;
    // Skips the count and keeps the entry: number, offset and length, four bytes each.
    std::string entry = bytes.substr(index + 4, 12);
    std::string big = bytes.substr(0, index);
    int32_t count = 200000;
    big.append(reinterpret_cast<const char *>(&count), 4);
    // The numbers must rise from entry to entry, since an index out of order is refused with 1005.
    for (int32_t n = 1; n <= count; ++n) {
        // Replaces only the number at the front of the entry. Offset and length stay, which is why
        // all entries lead to the same text.
        std::memcpy(entry.data(), &n, 4);
        big += entry;
    }
    kvtest::writeFile(dir / (name + ".kmb"), big);
    kvMsgFileT *f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(textOf(f, 200000), "[E]shared");
    EXPECT_EQ(textOf(f, 99999), "[E]shared");
    kvMsgFileClose(f);

    // 200001 is 0x30d41, written with the low byte first. The file still holds 200000 entries, yet
    // the error is 1005 and not 1006, so the limit is tested before the question whether the file
    // can hold the count.
    big.replace(index, 4, "\x41\x0d\x03\x00", 4); // 200001
    std::string over = fresh();
    kvtest::writeFile(dir / (over + ".kmb"), big);
    EXPECT_EQ(catchIn([&] { kvMsgFileOpen(over.c_str(), nullptr, nullptr, nullptr, nullptr); }).number, 1005);
}

TEST_F(KvMsg, DamagedFilesGiveTheOpenErrorsWithoutReadingPastTheFile)
{
    struct Case {
        const char *what;
        std::string bytes;
        int number;
    };
    KmbFile k = oneText();
    std::vector<Case> cases;
    // Changes a copy, so each case has just its own damage. The parameter is auto because every
    // lambda passed in has a different type.
    auto with = [&](const char *what, auto change, int number) {
        KmbFile copy = k;
        change(copy);
        cases.push_back({what, copy.bytes(), number});
    };
    // One more than 66051, the magic number a compiled file carries.
    with("bad magic", [](KmbFile &c) { c.magic = 66052; }, 1005);
    with("index beyond the file", [](KmbFile &c) { c.indexOffset = 1 << 20; }, 1005);
    with("negative index offset", [](KmbFile &c) { c.indexOffset = -4; }, 1005);
    with("negative count", [](KmbFile &c) { c.count = -1; }, 1005);
    // Far above the limit of 200000, so this is 1005. The next case stays below the limit and is
    // refused only because the entries are not there, which is 1006.
    with("count beyond the limit", [](KmbFile &c) { c.count = 2000000000; }, 1005);
    with("count the file cannot hold", [](KmbFile &c) { c.count = 199999; }, 1006);
    // The smallest overrun: the index has one entry, and a second would begin exactly at the end
    // of the file.
    with("count one too many", [](KmbFile &c) { c.count = 2; }, 1006);
    // Message 4 is added behind message 5, so the index reads 5, 4.
    with("index out of order", [](KmbFile &c) {
        c.texts.push_back({4, std::string("[E]four", 8)});
    }, 1005);
    // Equal neighbours are refused too: the numbers must strictly rise, not merely never fall.
    with("number twice", [](KmbFile &c) {
        c.texts.push_back({5, std::string("[E]five again", 14)});
    }, 1005);
    // 40 bytes are the two-byte prologue and 38 bytes of the 60-byte header.
    cases.push_back({"header cut short", k.bytes().substr(0, 40), 1005});
    cases.push_back({"prologue alone", std::string("\x01\x84", 2), 1005});
    // Here not even the two-byte prologue is complete, which has its own error 1004. With the
    // prologue whole and the header absent, the case above gives 1005.
    cases.push_back({"one byte", std::string("\x01", 1), 1004});
    // Only the first byte differs from a good file. The error number is 1300, outside the 10xx
    // range of the other cases.
    cases.push_back({"not a typed file", std::string("\x02\x84", 2) + k.bytes().substr(2), 1300});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = fresh();
        kvtest::writeFile(dir / (name + ".kmb"), c.bytes);
        kvMsgLibFile();
        int before = openDescriptors();
        Caught e = catchIn([&] { kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr); });
        EXPECT_EQ(e.number, c.number) << e.text;
        // Damage counts as a data error in every case, also for 1300; a usage error is left for
        // wrong calls.
        EXPECT_EQ(e.mask, kvErrClassData);
        EXPECT_EQ(openDescriptors(), before);
    }
}

TEST_F(KvMsg, NamesThatCannotBeFoundOrComposed)
{
    // A null name is the caller's mistake, hence the usage class.
    Caught e = catchIn([] { kvMsgFileOpen(nullptr, nullptr, nullptr, nullptr, nullptr); });
    EXPECT_EQ(e.number, 1001);
    EXPECT_EQ(e.mask, kvErrClassUsage);
    EXPECT_EQ(catchIn([] { kvMsgFileOpen("nowhere-to-be-found", nullptr, nullptr, nullptr, nullptr); }).text,
              "kvlib-E-1003: in call to routine kvMsgFileOpen(): Message file `nowhere-to-be-found.kmb' "
              "not found in the current directory or along TDIR.");
    // With 260 characters the file name cannot be composed, so the answer is 1002 and not 1003.
    std::string longName(260, 'n');
    EXPECT_EQ(catchIn([&] { kvMsgFileOpen(longName.c_str(), nullptr, nullptr, nullptr, nullptr); }).number, 1002);
    // The directory bears exactly the name the search would look for, ".kmb" included, so a search
    // that tested only for existence would accept it.
    ASSERT_EQ(mkdir((dir / "dironly.kmb").c_str(), 0700), 0);
    EXPECT_EQ(catchIn([] { kvMsgFileOpen("dironly", nullptr, nullptr, nullptr, nullptr); }).number, 1003)
        << "a directory is not a message file";
}

TEST_F(KvMsg, TextsOutsideTheFileOrWithoutTheirNulAreRefused)
{
    // kAuto leaves a field to KmbFile, so each row spoils one thing. The last row is built from a
    // plain literal, which drops the NUL: seven bytes are stored and the last one is 'e'.
    struct Case {
        const char *what;
        int64_t offset, length;
        std::string bytes;
        int number;
    } cases[] = {
        {"negative offset", -10, KmbFile::kAuto, std::string("[E]five", 8), 1022},
        {"offset beyond the file", 1 << 24, KmbFile::kAuto, std::string("[E]five", 8), 1022},
        {"length zero", KmbFile::kAuto, 0, std::string("[E]five", 8), 1023},
        {"length beyond the file", KmbFile::kAuto, 1 << 30, std::string("[E]five", 8), 1023},
        {"negative length", KmbFile::kAuto, -3, std::string("[E]five", 8), 1023},
        {"no NUL", KmbFile::kAuto, KmbFile::kAuto, "[E]five", 1024},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KmbFile k;
        k.texts.push_back({5, c.bytes, c.offset, c.length});
        k.texts.push_back({6, std::string("[E]six", 7)});
        std::string name = write(k);
        // The open succeeds although entry 5 is bad. Offset, length and the closing NUL are
        // checked when a text is read, so one bad entry does not cost the others.
        kvMsgFileT *f = kvMsgFileOpen(name.c_str(), nullptr, nullptr, nullptr, nullptr);
        Caught e = catchIn([&] { textOf(f, 5); });
        EXPECT_EQ(e.number, c.number) << e.text;
        EXPECT_EQ(e.mask, kvErrClassData);
        EXPECT_EQ(catchIn([&] { textOf(f, 5); }).number, c.number) << "nothing was cached";
        EXPECT_EQ(textOf(f, 6), "[E]six") << "the other texts are still served";
        kvMsgFileClose(f);
    }
}

TEST_F(KvMsg, HandlesAreVerifiedBeforeUse)
{
    // A pointer that is not null but leads to zero bytes. The alignment lets it pass as a pointer
    // to a structure, and the size gives the check room to read.
    alignas(16) unsigned char junk[128] = {};
    auto *fake = reinterpret_cast<kvMsgFileT *>(junk);
    struct Case {
        const char *routine;
        void (*call)(kvMsgFileT *);
    } cases[] = {
        {"kvMsgText", [](kvMsgFileT *f) { kvMsgText(f, 1, [](void *, const char *) { return 0; }, nullptr); }},
        {"kvMsgGetFilename", [](kvMsgFileT *f) { kvMsgGetFilename(f); }},
        {"kvMsgFileClose", [](kvMsgFileT *f) { kvMsgFileClose(f); }},
    };
    for (const Case &c : cases) {
        // Null and the zeroed block must give the same usage error in each routine.
        for (kvMsgFileT *f : {static_cast<kvMsgFileT *>(nullptr), fake}) {
            SCOPED_TRACE(c.routine);
            Caught e = catchIn([&] { c.call(f); });
            EXPECT_EQ(e.number, 1020);
            EXPECT_EQ(e.mask, kvErrClassUsage);
            // The error must name the routine that was called, not a shared checking helper.
            EXPECT_NE(e.text.find(std::string("in call to routine ") + c.routine + "()"),
                      std::string::npos) << e.text;
        }
    }
}

TEST_F(KvMsg, LibraryFileHoldsEveryMessageOfTheLibraryWithItsTag)
{
    kvMsgFileT *lib = kvMsgLibFile();
    // Repeated calls return the one handle; the file is not loaded again.
    EXPECT_EQ(kvMsgLibFile(), lib);
    EXPECT_STREQ(kvMsgGetFilename(lib), "kvlib");
    const int numbers[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1020, 1021, 1022, 1023, 1024,
                           1101, 1104, 1106, 1107, 1300, 1301, 1302, 1303, 1306, 1310, 1311, 1320,
                           1600};
    for (int n : numbers) {
        std::string text = textOf(lib, n);
        EXPECT_EQ(text.substr(0, 3), "[E]") << n;
        EXPECT_GT(text.size(), 3u) << n;
    }
    // An ordinary open by name joins the handle the library already holds and adds a reference.
    // The close below returns just that one.
    EXPECT_EQ(kvMsgFileOpen("kvlib", nullptr, nullptr, nullptr, nullptr), lib);
    kvMsgFileClose(lib);
}

TEST_F(KvMsg, LibraryFileHasFixedTextsForItsOwnFailures)
{
    // The usual "kvlib-E-" form takes its text from kvlib.kmb. A failure in that very file cannot
    // rely on it, so the expected message is a fixed one.
    Caught e = catchIn([] { textOf(kvMsgLibFile(), 4242); });
    EXPECT_EQ(e.text, "kvlib-F: KVLIB Error 1021: Can't find message #4242 in message file kvlib.kmb!\n");
    EXPECT_EQ(e.mask, kvErrClassData);
}

// kvlib.kmb is opened once a process: these run in child processes with a TDIR of their own.
class KvMsgLibDeath : public KvMsg {
protected:
    // In this style GoogleTest runs the test binary again for each death test and executes only
    // the one test, so kvlib.kmb has not been opened in the child by an earlier test.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void useOnly(const std::string &place)
    {
        // The variable is set before the reset, so that the search afterwards works with the new
        // directory.
        setenv("TDIR", place.c_str(), 1);
        kvTdirReset();
    }
};

TEST_F(KvMsgLibDeath, MissingOrDamagedLibraryFileEndsWithTheFixedText)
{
    // The scratch directory is still empty here, so this is the missing file. The child runs the
    // test body from its start, so the files written for the later checks are made again in its
    // own directory.
    EXPECT_EXIT({ useOnly(dir.Path()); kvMsgLibFile(); }, testing::ExitedWithCode(3),
                "kvlib: Fatal: KVLIB Error 1003: Can't open message file kvlib.kmb!\n");
    KmbFile k = oneText();
    k.magic = 1;
    kvtest::writeFile(dir / "kvlib.kmb", k.bytes());
    EXPECT_EXIT({ useOnly(dir.Path()); kvMsgLibFile(); }, testing::ExitedWithCode(3),
                "kvlib: Fatal: KVLIB Error 1005: Can't open message file kvlib.kmb!\n");
    // A prologue whose second byte lacks the top bit of the usual 0x84. The reader's error 1301 is
    // reported inside the fixed text of 1008.
    kvtest::writeFile(dir / "kvlib.kmb", std::string("\x01\x04", 2));
    EXPECT_EXIT({ useOnly(dir.Path()); kvMsgLibFile(); }, testing::ExitedWithCode(3),
                "KVLIB Error 1008: Error 1301 occured while trying to open or read the binary "
                "message file kvlib.kmb!\n");
}

TEST_F(KvMsgLibDeath, WrongVersionOfTheLibraryFileEndsTheProcess)
{
    // Each row differs from the accepted file further down in one field: major 4, product "other",
    // or version string "5.1". So product, string and number are each checked.
    struct Case {
        const char *product, *version;
        int major;
    } cases[] = {{"kvlib", "5.0", 4}, {"other", "5.0", 5}, {"kvlib", "5.1", 5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        KmbFile k = oneText();
        k.product = c.product;
        k.version = c.version;
        k.major = c.major;
        kvtest::writeFile(dir / "kvlib.kmb", k.bytes());
        EXPECT_EXIT({ useOnly(dir.Path()); kvMsgLibFile(); }, testing::ExitedWithCode(3),
                    "kvlib: Fatal: Trying to use wrong version of message file kvlib.kmb!\n");
    }
    KmbFile k = oneText();
    k.product = "kvlib";
    k.version = "5.0";
    k.major = 5;
    kvtest::writeFile(dir / "kvlib.kmb", k.bytes());
    // The child exits with 0 only if a handle comes back. On a null result the block would run to
    // its end, which GoogleTest counts as a failure.
    EXPECT_EXIT(
        {
            useOnly(dir.Path());
            if (kvMsgLibFile())
                std::exit(0);
        },
        testing::ExitedWithCode(0), "") << "a sound file of version 5.0 is taken";
}

} // namespace
