// An installed program's data directory: <prefix>/share/quondel beside <prefix>/bin, searched
// after TDIR for suite files, with the sample suite below it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "framework/core/installeddata.h"
#include "tests/framework/scratch.h"

namespace fs = std::filesystem;

namespace {

// The answer is worked out from the path's text, and none of these directories has to exist. A
// trailing slash and a "." component are dropped before the last name is replaced; an empty path
// stays empty.
TEST(InstalledData, TheDirectoryIsShareQuondelBesideTheProgramsDirectory)
{
    struct Case {
        const char *program;
        const char *data;
    } const cases[] = {
        {"/usr/bin", "/usr/share/quondel"},
        {"/opt/quondel/bin/", "/opt/quondel/share/quondel"},
        {"/home/ann/q/./bin", "/home/ann/q/share/quondel"},
        {"/bin", "/share/quondel"},
        {"/tmp/with space/bin", "/tmp/with space/share/quondel"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstalledDataDirectory(c.program), c.data) << c.program;
}

TEST(InstalledData, TheRunningProgramsDirectoryIsWhereTheExecutableLies)
{
    // canonical resolves symbolic links in the build path, so that both sides name the directory
    // the same way.
    EXPECT_EQ(fs::path(RunningProgramDirectory()), fs::canonical(QUONDEL_TEST_BINARY_DIR));
}

class InstalledDataSearch : public ::testing::Test {
protected:
    // The fallback is held outside the fixture, so without this reset one test's directories would
    // still be searched in the next.
    void TearDown() override { kvTdirSetFallback(nullptr); }

    static std::string Find(const char *name)
    {
        char out[kvPathBufSize] = "";
        // An empty result stands for a failed search.
        return kvTdirFindFile(name, out) == kvOk ? std::string(out) : std::string();
    }

    // TDIR is searched first, so a value from the caller's environment could answer in place of
    // the fallback.
    ScopedEnv m_noTdir{"TDIR", std::nullopt};
    ScratchDir m_prefix;
};

TEST_F(InstalledDataSearch, TheHelpAndTheSampleSuiteAreFoundWithoutTdir)
{
    const fs::path prefix = m_prefix.Path();
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/quondel/suite");
    std::ofstream(prefix / "share/quondel/quondel.html") << "<html></html>\n";
    std::ofstream(prefix / "share/quondel/suite/plotvane.ini") << "[Plotvane]\n";

    // Only the bin directory is passed in, yet both the data directory and the suite below it must
    // become searchable.
    ASSERT_TRUE(SearchInstalledData((prefix / "bin").string()));
    EXPECT_EQ(Find("quondel.html"), (prefix / "share/quondel/quondel.html").string());
    EXPECT_EQ(Find("plotvane.ini"), (prefix / "share/quondel/suite/plotvane.ini").string());
}

TEST_F(InstalledDataSearch, ADirectoryThatCannotBeAPlaceOfTheListIsRefused)
{
    EXPECT_FALSE(SearchInstalledData(""));
    // A semicolon would split the entry in two within the list. In the next call the run of d's
    // alone reaches the length limit.
    EXPECT_FALSE(SearchInstalledData("/opt/a;b/bin"));
    EXPECT_FALSE(SearchInstalledData("/" + std::string(kvTdirFallbackMax, 'd') + "/bin"));
}

} // namespace
