// The search order of suite files: current directory ("latest" first), then each TDIR
// entry ("latest" first), then each entry of the program's fall-back list, with the list
// built once and rebuilt only after a reset.
#include <kvlib/kvlib.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class TdirSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/kvtdir-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        work = root / "W";
        t1 = root / "T1";
        t2 = root / "T2";
        fs::create_directories(work);
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd = cwd;
        ASSERT_EQ(chdir(work.c_str()), 0);
        if (const char *tdir = std::getenv("TDIR"))
            savedTdir = tdir;
        unsetenv("TDIR");
        kvTdirReset();
    }

    void TearDown() override
    {
        ASSERT_EQ(chdir(savedCwd.c_str()), 0);
        if (savedTdir)
            setenv("TDIR", savedTdir->c_str(), 1);
        else
            unsetenv("TDIR");
        kvTdirSetFallback(nullptr);
        fs::remove_all(root);
    }

    void setTdir(const std::string &value)
    {
        setenv("TDIR", value.c_str(), 1);
        kvTdirReset();
    }

    static void touch(const fs::path &file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x\n";
    }

    // The absolute path found for name, or "" when kvTdirFindFile gives anything but 0.
    static std::string find(const char *name)
    {
        char out[kvPathBufSize] = "";
        return kvTdirFindFile(name, out) == kvOk ? std::string(out) : std::string();
    }

    fs::path root, work, t1, t2;
    std::string savedCwd;
    std::optional<std::string> savedTdir;
};

TEST_F(TdirSearch, WithoutTdirOnlyTheCurrentDirectoryIsTried)
{
    touch(work / "libs.lst");
    EXPECT_EQ(find("libs.lst"), (work / "libs.lst").string());

    char out[kvPathBufSize] = "";
    EXPECT_EQ(kvTdirFindFile("tutors.ini", out), kvNotFound);
    EXPECT_STREQ(out, "tutors.ini");
}

TEST_F(TdirSearch, EmptyTdirEntriesAreSkipped)
{
    setTdir(t1.string() + ";;" + t2.string() + ";");
    touch(t2 / "only-in-t2.ini");
    EXPECT_EQ(find("only-in-t2.ini"), (t2 / "only-in-t2.ini").string());
}

// For sub/f.txt with TDIR=T1;T2 and current directory W the places are tried in this
// order; remove the winner each time and the next one must win.
TEST_F(TdirSearch, RelativeNamesFollowTheDocumentedOrder)
{
    setTdir(t1.string() + ";" + t2.string());
    const fs::path order[] = {
        work / "sub/latest/f.txt", work / "sub/f.txt",  t1 / "latest/sub/f.txt",
        t1 / "sub/f.txt",          t2 / "latest/sub/f.txt", t2 / "sub/f.txt",
    };
    for (const fs::path &place : order)
        touch(place);
    for (const fs::path &place : order) {
        EXPECT_EQ(find("sub/f.txt"), place.string());
        fs::remove(place);
    }
    EXPECT_EQ(find("sub/f.txt"), "");
}

TEST_F(TdirSearch, PlainNamesTryLatestBelowTheCurrentDirectoryFirst)
{
    touch(work / "latest/plotvane.ini");
    touch(work / "plotvane.ini");
    EXPECT_EQ(find("plotvane.ini"), (work / "latest/plotvane.ini").string());
}

TEST_F(TdirSearch, KindIsRespected)
{
    setTdir(t1.string());
    fs::create_directories(t1 / "vf");
    touch(t2 / "vf"); // a file of that name elsewhere is not a directory

    char out[kvPathBufSize] = "";
    ASSERT_EQ(kvTdirSearch("vf", kvKindDir, out), kvOk);
    EXPECT_EQ(std::string(out), (t1 / "vf").string());
    EXPECT_EQ(kvTdirSearch("vf", kvKindFile, out), kvNotFound);
}

TEST_F(TdirSearch, AbsoluteNamesAreNotSearchedAlongTdir)
{
    setTdir(t1.string());
    touch(t1 / "tmp/missing.ini");
    char out[kvPathBufSize] = "";
    EXPECT_EQ(kvTdirFindFile("/tmp/missing.ini", out), kvNotFound);
    EXPECT_STREQ(out, "/tmp/missing.ini");
}

TEST_F(TdirSearch, MissingEntriesAreTestedOnceUntilReset)
{
    setTdir(t1.string());
    EXPECT_EQ(find("libs.lst"), "");
    touch(t1 / "libs.lst"); // T1 now exists, but was found missing already
    EXPECT_EQ(find("libs.lst"), "");
    kvTdirReset();
    EXPECT_EQ(find("libs.lst"), (t1 / "libs.lst").string());
}

TEST_F(TdirSearch, ResetPicksUpANewTdirValue)
{
    touch(t1 / "a.ini");
    touch(t2 / "a.ini");
    setTdir(t1.string());
    EXPECT_EQ(find("a.ini"), (t1 / "a.ini").string());
    setenv("TDIR", t2.string().c_str(), 1);
    EXPECT_EQ(find("a.ini"), (t1 / "a.ini").string()); // the list is kept until reset
    kvTdirReset();
    EXPECT_EQ(find("a.ini"), (t2 / "a.ini").string());
}

TEST_F(TdirSearch, NamesThatDoNotSplitAreRefusedAndOutIsUntouched)
{
    const std::string longName(255, 'n');
    char out[kvPathBufSize] = "keep";
    EXPECT_EQ(kvTdirFind(longName.c_str(), kvKindFile, out), kvRefused);
    EXPECT_EQ(kvTdirSearch(longName.c_str(), kvKindFile, out), kvRefused);
    EXPECT_EQ(kvTdirFind(nullptr, kvKindFile, out), kvRefused);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(kvTdirFind("x", kvKindFile, nullptr), kvBadArg);
}

TEST_F(TdirSearch, EntriesTooLongForTheVersionDirectoryKeepTheirPlainElement)
{
    // 250 characters: the entry fits, entry + "/latest/" does not.
    fs::path deep = root;
    while (deep.string().size() < 240)
        deep /= "dddddddddd";
    deep = fs::path(deep.string() + std::string(250 - deep.string().size(), 'e'));
    ASSERT_EQ(deep.string().size(), 250u);
    touch(deep / "f");
    setTdir(deep.string());
    char out[kvPathBufSize] = "";
    // entry + "/f" is 252 characters: still found through the plain element.
    EXPECT_EQ(kvTdirFindFile("f", out), kvOk);
    EXPECT_EQ(std::string(out), (deep / "f").string());
}

TEST_F(TdirSearch, CandidatesAreComposedExactlyAsNamed)
{
    // A name ending in a dot is a different file from the name without it.
    setTdir(t1.string());
    touch(t1 / "notes");
    EXPECT_EQ(find("notes."), "");
    touch(t1 / "notes.");
    EXPECT_EQ(find("notes."), (t1 / "notes.").string());

    // A candidate of exactly the path limit is still tried.
    fs::path entry = root / std::string(kvPathMax - root.string().size() - 1 - 5, 'e');
    touch(entry / "fxyz");
    ASSERT_EQ((entry / "fxyz").string().size(), static_cast<size_t>(kvPathMax));
    setTdir(entry.string());
    EXPECT_EQ(find("fxyz"), (entry / "fxyz").string());
}

TEST_F(TdirSearch, TheFallbackListComesAfterTdirAndOutlivesResets)
{
    const fs::path installed = root / "share/quondel";
    ASSERT_EQ(kvTdirSetFallback((installed.string() + ";" + (installed / "suite").string()).c_str()), kvOk);
    touch(installed / "quondel.html");
    touch(installed / "suite/plotvane.ini");
    // Without TDIR the installation's places are searched, in their order.
    EXPECT_EQ(find("quondel.html"), (installed / "quondel.html").string());
    EXPECT_EQ(find("plotvane.ini"), (installed / "suite/plotvane.ini").string());

    // A TDIR entry wins over them, and a new TDIR value keeps them behind it.
    touch(t1 / "plotvane.ini");
    setTdir(t1.string());
    EXPECT_EQ(find("plotvane.ini"), (t1 / "plotvane.ini").string());
    EXPECT_EQ(find("quondel.html"), (installed / "quondel.html").string());

    // Too long a list is refused and the one before stays; an empty one removes them.
    const std::string tooLong(kvTdirFallbackMax + 1, 'x');
    EXPECT_EQ(kvTdirSetFallback(tooLong.c_str()), kvRefused);
    EXPECT_EQ(find("quondel.html"), (installed / "quondel.html").string());
    ASSERT_EQ(kvTdirSetFallback(""), kvOk);
    EXPECT_EQ(find("quondel.html"), "");
}

} // namespace
