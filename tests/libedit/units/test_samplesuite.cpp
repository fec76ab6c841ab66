// The sample suite shipped in data/suite, read by the program's own readers as tools/run.sh
// sets it up (TDIR on it, the two vendors' variables on its vendor roots): the FPGA
// catalogue finds both vendors with all their libraries on disk, and the tutorial
// catalogue offers both installed tutorials, nothing reported on the way.

#include <gtest/gtest.h>

#include <kvlib/kvtdir.h>

#include "libedit/fpgacatalogue.h"
#include "libedit/fpgalibrarysource.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/support/scratch.h"
#include "tutorial/tutorialcatalogue.h"

namespace {

const std::string kSuite = std::string(QUONDEL_SOURCE_DIR) + "/data/suite";

// The suite on TDIR and the vendors installed (or not) for one test.
class SampleSuite : public testing::Test {
protected:
    explicit SampleSuite(bool vendorsInstalled = true)
        : m_tdir("TDIR", kSuite),
          m_vellanor("VELLANOR", vendorsInstalled ? std::optional(kSuite + "/vendors/vellanor") : std::nullopt),
          m_quastrel("QUASTREL", vendorsInstalled ? std::optional(kSuite + "/vendors/quastrel") : std::nullopt)
    {
        kvTdirReset();
    }
    ~SampleSuite() override { kvTdirReset(); }

    ScopedEnv m_tdir;
    ScopedEnv m_vellanor;
    ScopedEnv m_quastrel;
};

std::vector<std::string> Described(const CLibEntryList &list)
{
    std::vector<std::string> lines;
    for (const auto &entry : list.Entries())
        lines.push_back(std::string(entry->GetTypeLetter()) + " " + entry->GetPath() + " (" + entry->GetAlias() + ")" +
                        (entry->IsMissing() ? " missing" : ""));
    return lines;
}

TEST_F(SampleSuite, TheFpgaCatalogueHasBothVendorsWithTheirLibraries)
{
    CScriptedPrompt prompt; // nothing may be reported
    const FpgaVendorList vendors = ReadFpgaCatalogue(prompt);
    ASSERT_EQ(vendors.size(), 2u);
    const std::string vellanor = kSuite + "/vendors/vellanor", quastrel = kSuite + "/vendors/quastrel";
    EXPECT_EQ(vendors[0]->GetName(), "Vellanor");
    EXPECT_EQ(vendors[0]->m_strValue, vellanor);
    EXPECT_EQ(vendors[1]->GetName(), "Quastrel");
    const std::tuple<int, const char *, std::vector<std::string>> cases[] = {
        {0, "VX100", {"r " + vellanor + "/lib/vx100 (vx100)", "r " + vellanor + "/lib/vprims (vprims)"}},
        {0, "vx200", {"r " + vellanor + "/lib/vx200 (vx200)", "r " + vellanor + "/lib/vprims (vprims)"}},
        // A megafile library: its symbols and schematics in sym.lib and sch.lib.
        {1, "QM40", {"rm " + quastrel + "/parts/qm40 (qm40)"}},
        {1, "QM80", {"r " + quastrel + "/parts/qm80 (qm80)", "r " + quastrel + "/parts/qio (qio)"}},
    };
    for (const auto &[vendor, library, entries] : cases) {
        SCOPED_TRACE(library);
        const CLibEntryList *list = vendors[vendor]->FindLibrary(library);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Described(*list), entries);
        EXPECT_TRUE(list->AllExist());
    }
    EXPECT_EQ(vendors[0]->Libraries().size(), 2u);
    EXPECT_EQ(vendors[1]->Libraries().size(), 2u);
    EXPECT_TRUE(prompt.Verify());
}

TEST_F(SampleSuite, BothInstalledTutorialsAreOffered)
{
    CScriptedPrompt prompt;
    CFpgaCatalogueSource fpga(prompt);
    const TutorialSource source = FindTutorialSource(&fpga);
    EXPECT_EQ(source.catalogue, kSuite + "/latest/tutors.ini");
    EXPECT_EQ(source.tutorDirectory, kSuite + "/Tutor");
    TutorialList list;
    std::string error;
    ASSERT_TRUE(LoadTutorials(list, "", source, error)) << error;
    ASSERT_EQ(list.size(), 2u);
    const std::pair<const char *, const char *> expected[] = {{"counter", "Tutorial 1: A four-bit counter"},
                                                              {"blinker", "Tutorial 2: An LED blinker on a Vellanor VX100"}};
    for (size_t i = 0; i < list.size(); ++i) {
        const CTutorial &tutorial = *list[i];
        SCOPED_TRACE(tutorial.m_strTitle);
        EXPECT_TRUE(tutorial.IsInstalled());
        EXPECT_EQ(tutorial.m_strProject, expected[i].first);
        EXPECT_EQ(tutorial.m_strTitle, expected[i].second);
        EXPECT_EQ(tutorial.m_strDirectory, kSuite + "/Tutor/" + expected[i].first);
        EXPECT_EQ(tutorial.m_libDirs, std::vector<std::string>{kSuite + "/Tutor/lib/tutparts"});
        EXPECT_EQ(tutorial.m_strHelpFile, "twk.html");
        EXPECT_EQ(tutorial.m_strHelpKey, std::string("tutorial-") + expected[i].first);
    }
    EXPECT_EQ(list[1]->m_strFpgaVendor, "Vellanor");
    EXPECT_EQ(list[1]->m_strFpgaGroup, "VX100");
    // The restriction names of the catalogue.
    TutorialList fpgaOnly;
    ASSERT_TRUE(LoadTutorials(fpgaOnly, "fpga", source, error)) << error;
    ASSERT_EQ(fpgaOnly.size(), 1u);
    EXPECT_EQ(fpgaOnly[0]->m_strProject, "blinker");
    EXPECT_TRUE(prompt.Verify());
}

class SampleSuiteWithoutVendors : public SampleSuite {
protected:
    SampleSuiteWithoutVendors() : SampleSuite(false) {}
};

// Without its vendor's library the FPGA tutorial cannot be offered; the other one still is.
TEST_F(SampleSuiteWithoutVendors, OnlyTheTutorialWithoutAnFpgaLibraryIsOffered)
{
    CScriptedPrompt prompt;
    CFpgaCatalogueSource fpga(prompt);
    TutorialList list;
    std::string error;
    ASSERT_TRUE(LoadTutorials(list, "", FindTutorialSource(&fpga), error)) << error;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->m_strProject, "counter");
    EXPECT_TRUE(prompt.Verify());
}

} // namespace
