// Start: the tutorial's directory becomes the project, saved, with its libraries and help.
#include "tests/support/cquiethelp.h"
#include "tests/support/cscriptedprompt.h"
#include "tests/tutorial/tutorialtest.h"

namespace {

// The document is built from the prompt and the host, so both are declared before it: members are
// constructed in the order of declaration and destroyed in the reverse order.
class TutorialStart : public TutorialSuite {
protected:
    CScriptedPrompt m_prompt;
    CTestHost m_host;
    CQuondelDoc m_doc{m_prompt, m_host};
    CQuietHelp m_help;
    std::vector<std::string> m_imported;

    // The import callback records the file name it is given and answers success, so a test can
    // check what would be imported without a real import. It captures this, and the result also
    // points into the fixture, so it must not be used after the test object is gone.
    TutorialStartServices Services()
    {
        return {m_doc, &m_help, &m_fpga, [this](const char *file) {
                    m_imported.push_back(file);
                    return true;
                }};
    }
};

TEST_F(TutorialStart, AnInstalledTutorialBecomesTheSavedProjectWithItsLibrariesAndHelp)
{
    MakeTutorialTree("tut1");
    WriteFile(Tutor() + "/tut1/plotvane.ini", "[Libraries]\n");
    fs::create_directories(Tutor() + "/lib1");
    fs::create_directories(m_box / "fpga/xc");
    // The two vendor names differ only in letter case. The fake source ignores case and answers
    // both groups in this order, so the one FPGAlib1 line yields two libraries: xc with type 1,
    // then xc2 with type 0.
    m_fpga.vendors = {{"Xilinx", {{"XC", {{{m_box / "fpga/xc", "xc", 1}}, true}}}},
                      {"xilinx", {{"XC", {{{m_box / "fpga/xc2", "xc2", 0}}, true}}}}};
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=T\nLocation1=tut1\nFPGAlib1=Xilinx:XC\n"
                   "Libraries1=lib1\nHelp1=tut.hlp\n");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    CTutorial &tutorial = *list[0];

    ASSERT_TRUE(tutorial.Start(Services()));
    const std::string dir = Tutor() + "/tut1";
    EXPECT_EQ(fs::current_path().string(), dir);
    EXPECT_EQ(m_doc.GetPrimaryDirectory(), dir);
    EXPECT_EQ(m_doc.GetPathName(), dir + "/tut.kpj") << "\"tut\" names tut.kpj";
    EXPECT_EQ(tutorial.m_strProject, "tut.kpj");
    // The callback gets the bare file name, not a full path, so it can be resolved only against
    // the current directory, which is the tutorial's.
    EXPECT_EQ(m_imported, std::vector<std::string>{"plotvane.ini"});
    EXPECT_TRUE(fs::is_regular_file(dir + "/tut.kpj"));
    // MakeTutorialTree wrote tut.kpj with no bytes, so its mere existence would prove nothing;
    // content in it shows that Start saved the project.
    EXPECT_FALSE(ReadFile(dir + "/tut.kpj").empty()) << "the project was saved";
    // The FPGA libraries of every vendor of that name, then the library directories,
    // read-only and without alias.
    ASSERT_EQ(m_doc.GetNumLibraries(), 3);
    EXPECT_EQ(m_doc.GetLibraryPath(0), m_box / "fpga/xc");
    EXPECT_EQ(m_doc.GetLibraryAlias(0), "xc");
    EXPECT_EQ(m_doc.GetLibraryType(0), 1);
    EXPECT_EQ(m_doc.GetLibraryPath(1), m_box / "fpga/xc2");
    EXPECT_EQ(m_doc.GetLibraryPath(2), Tutor() + "/lib1");
    EXPECT_EQ(m_doc.GetLibraryAlias(2), "");
    EXPECT_EQ(m_doc.GetLibraryType(2), 0);
    EXPECT_EQ(m_help.started, (std::vector<std::pair<std::string, std::string>>{{"tut.hlp", "Introduction"}}));
}

TEST_F(TutorialStart, AWorkingTutorialKeepsAProjectNamedWithItsSuffixAndImportsOnlyWhatIsThere)
{
    fs::create_directories(m_box / "copy");
    // The location ends in a slash and the project already has its suffix. The path expected below
    // has a single slash and a single .kpj, so neither is doubled.
    WriteCatalogue("[Working]\nProject1=mine.kpj\nTitle1=T\nLocation1=" + (m_box / "copy") +
                   "/\nLibraries1=lib1\n");
    fs::create_directories(Tutor() + "/lib1");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(list[0]->Start(Services()));
    EXPECT_EQ(m_doc.GetPathName(), m_box / "copy/mine.kpj");
    EXPECT_TRUE(m_imported.empty()) << "no plotvane.ini in the directory";
    EXPECT_EQ(m_doc.GetNumLibraries(), 0) << "a working copy's libraries come from its own project";
    EXPECT_TRUE(m_help.started.empty()) << "no help file named";
}

TEST_F(TutorialStart, ADirectoryThatCannotBeEnteredIsToldAndChangesNothing)
{
    fs::create_directories(m_box / "copy");
    WriteCatalogue("[Working]\nProject1=p\nTitle1=T\nLocation1=" + (m_box / "copy") + "\nHelp1=x.hlp\n");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    // The directory has to exist while the catalogue is loaded and be gone before Start, so that
    // it is the entering that fails, with the system's text for a missing path.
    fs::remove(m_box / "copy");
    m_prompt.ExpectMessage("Unable to open the tutorial directory " + (m_box / "copy") +
                               ": No such file or directory.",
                           PromptIcon::Error);
    EXPECT_FALSE(list[0]->Start(Services()));
    // An empty path name shows that the document was not given the project before the directory
    // was entered.
    EXPECT_EQ(m_doc.GetPathName(), "");
    EXPECT_TRUE(m_help.started.empty());
}

} // namespace

// The listing may ask a catalogue that keeps its troubles quiet; Start adds the FPGA
// libraries of the catalogue it is given.
TEST_F(TutorialStart, TheFpgaLibrariesComeFromTheCatalogueStartIsGiven)
{
    MakeTutorialTree("tut1");
    fs::create_directories(m_box / "fpga/listed");
    fs::create_directories(m_box / "fpga/started");
    m_fpga.vendors = {{"Xilinx", {{"XC", {{{m_box / "fpga/listed", "listed", 1}}, true}}}}};
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=T\nLocation1=tut1\nFPGAlib1=Xilinx:XC\n");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    CFakeFpgaSource atStart;
    // This source differs from the listed one in directory and in type, 2 instead of 1, so the
    // checks below can tell which of them was asked.
    atStart.vendors = {{"XILINX", {{"XC", {{{m_box / "fpga/started", "started", 2}}, true}}}}};
    TutorialStartServices services = Services();
    // The services hold only a pointer, so atStart has to live until Start has returned.
    services.fpga = &atStart;

    ASSERT_TRUE(list[0]->Start(services));
    // Had Start added the libraries of both sources, there would be two.
    ASSERT_EQ(m_doc.GetNumLibraries(), 1);
    EXPECT_EQ(m_doc.GetLibraryPath(0), m_box / "fpga/started");
    EXPECT_EQ(m_doc.GetLibraryType(0), 2);
}

// A first save that fails (no plotvane.ini template along TDIR) has been told once; the
// tutorial's libraries are added all the same, in the order of a successful start, and the
// start answers false.
TEST_F(TutorialStart, AFailedSaveStillAddsTheTutorialsLibrariesAndIsToldOnce)
{
    MakeTutorialTree("tut1");
    fs::create_directories(Tutor() + "/lib1");
    fs::create_directories(Tutor() + "/lib2");
    fs::create_directories(m_box / "fpga/xc");
    m_fpga.vendors = {{"Xilinx", {{"XC", {{{m_box / "fpga/xc", "xc", 1}}, true}}}}};
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=T\nLocation1=tut1\nFPGAlib1=Xilinx:XC\n"
                   "Libraries1=lib1;lib2\n");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    m_host.m_bMainWindow = true; // a save makes the project active, which needs the template
    m_prompt.ExpectMessage("Unable to read plotvane.ini", PromptIcon::Error);

    EXPECT_FALSE(list[0]->Start(Services()));
    EXPECT_TRUE(m_prompt.Verify());
    ASSERT_EQ(m_doc.GetNumLibraries(), 3);
    EXPECT_EQ(m_doc.GetLibraryPath(0), m_box / "fpga/xc");
    EXPECT_EQ(m_doc.GetLibraryPath(1), Tutor() + "/lib1");
    EXPECT_EQ(m_doc.GetLibraryPath(2), Tutor() + "/lib2");
    EXPECT_TRUE(m_doc.IsModified()) << "the libraries are not saved yet";
    EXPECT_EQ(m_doc.GetPathName(), Tutor() + "/tut1/tut.kpj");
}

// "Clear all libraries?" answered No keeps the list; the tutorial then adds only the
// libraries that it does not hold already (path and alias, letter case ignored, any type),
// so that no entry stands twice.
TEST_F(TutorialStart, KeptLibrariesAreNotAddedASecondTime)
{
    MakeTutorialTree("tut1");
    fs::create_directories(Tutor() + "/lib1");
    fs::create_directories(Tutor() + "/lib2");
    fs::create_directories(m_box / "fpga/xc");
    m_fpga.vendors = {{"Xilinx", {{"XC", {{{m_box / "fpga/xc", "xc", 1}}, true}}}}};
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=T\nLocation1=tut1\nFPGAlib1=Xilinx:XC\n"
                   "Libraries1=lib1;lib2\n");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    // The previous project: one tutorial library as it is, the FPGA one in other letters and
    // another type, and one of its own.
    ASSERT_TRUE(m_doc.AddLib((Tutor() + "/lib1").c_str(), "", LibReadonly, -1));
    ASSERT_TRUE(m_doc.AddLib((m_box / "FPGA/XC").c_str(), "XC", LibReadonly, -1));
    ASSERT_TRUE(m_doc.AddLib("/own/lib", "own", LibWriteable, -1));
    m_prompt.ExpectMessage("Clear all libraries?", PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No);

    ASSERT_TRUE(list[0]->Start(Services()));
    EXPECT_TRUE(m_prompt.Verify());
    std::vector<std::string> paths;
    for (int i = 0; i < m_doc.GetNumLibraries(); ++i)
        paths.push_back(m_doc.GetLibraryPath(i));
    EXPECT_EQ(paths, (std::vector<std::string>{Tutor() + "/lib1", m_box / "FPGA/XC", "/own/lib", Tutor() + "/lib2"}));
}
