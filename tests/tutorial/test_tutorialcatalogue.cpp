// The catalogue: which groups are read, the restriction, the split values, which tutorials
// are offered, and the working copies recorded.
#include "tests/tutorial/tutorialtest.h"

#include <cerrno>
#include <cstring>

#include "framework/core/atomicfile.h"
#include "framework/core/inifile.h"
#include "framework/core/wholefile.h"

namespace {

using TutorialCatalogue = TutorialSuite;

TEST_F(TutorialCatalogue, TutorDirectoryIsBesideTheCataloguesDirectory)
{
    // Two path parts are dropped, the file name and its directory, before Tutor is added. With
    // only one directory, as in /x/tutors.ini, that leaves the root and gives /Tutor. An empty
    // path stays empty instead of becoming /Tutor.
    EXPECT_EQ(TutorDirectoryOf("/suite/latest/tutors.ini"), "/suite/Tutor");
    EXPECT_EQ(TutorDirectoryOf("/x/tutors.ini"), "/Tutor");
    EXPECT_EQ(TutorDirectoryOf(""), "");
    WriteCatalogue("");
    m_box.SetTdir(m_box / "suite");
    EXPECT_EQ(FindTutorsIni(), Catalogue());
    EXPECT_EQ(FindTutorialSource(nullptr).tutorDirectory, Tutor());
}

TEST_F(TutorialCatalogue, ReadingStopsAtTheFirstMissingGroupAndTheNextCopyIsTheGroupAfter)
{
    // w4 is created as well, so group 4 can only be left out because group 3 is missing, not
    // because its directory is.
    for (const char *dir : {"w1", "w2", "w4"})
        fs::create_directories(m_box / dir);
    MakeTutorialTree("tut1");
    const std::string original = "[Working]\r\n"
                                 "Project1=a\r\nTitle1=One\r\nLocation1=" + (m_box / "w1") + "\r\n"
                                 "Project2=b\r\nTitle2=Two\r\nLocation2=" + (m_box / "w2") + "\r\n"
                                 "Project4=d\r\nTitle4=Four\r\nLocation4=" + (m_box / "w4") + "\r\n"
                                 "\r\n[Installed]\r\nProject1=tut\r\nTitle1=Installed\r\nLocation1=tut1\r\n"
                                 "Product1=Office\r\n";
    WriteCatalogue(original);
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 3u);
    // The count is also the number of the last working group read, so the next copy is recorded
    // under count plus one, here 3.
    EXPECT_EQ(g_nWorkingCount, 2);
    // Working copies first, in group order.
    EXPECT_EQ(list[0]->m_strTitle, "One");
    EXPECT_FALSE(list[0]->IsInstalled());
    EXPECT_EQ(list[1]->m_strTitle, "Two");
    EXPECT_EQ(list[2]->m_strTitle, "Installed");
    ASSERT_TRUE(list[2]->IsInstalled());
    EXPECT_EQ(list[2]->m_strDirectory, Tutor() + "/tut1");

    // The cast is valid only because IsInstalled was asserted just before.
    auto &installed = static_cast<CInstalledTutorial &>(*list[2]);
    // The directory set here becomes the Location of the new record. It was not created, so
    // recording a copy does not depend on it being there.
    installed.m_strDirectory = m_box / "copy";
    std::optional<UserMessage> reason;
    // The streamed reason is evaluated only when the assertion fails, so the empty optional is not
    // dereferenced on success.
    ASSERT_TRUE(installed.RegisterWorkingCopy(reason)) << reason->English();
    EXPECT_EQ(g_nWorkingCount, 3);
    // Group 3 goes after the section's last line; every other byte stays.
    const std::string group3 =
        "Project3=tut\r\nTitle3=Installed\r\nLocation3=" + (m_box / "copy") + "\r\nProduct3=Office\r\n";
    // The search finds the line end of Location4 followed by the empty line. Adding 2 steps over
    // that line end, so the first part keeps the whole Location4 line and group 3 lands before the
    // empty line, in the file's own CRLF style.
    const std::size_t blank = original.find("\r\n\r\n[Installed]") + 2;
    EXPECT_EQ(ReadFile(Catalogue()), original.substr(0, blank) + group3 + original.substr(blank));
}

TEST_F(TutorialCatalogue, ACopyThatCannotBeRecordedGivesTheWritersReasonByIdentity)
{
    MakeTutorialTree("tut1");
    WriteCatalogue("[Installed]\r\nProject1=tut\r\nTitle1=Installed\r\nLocation1=tut1\r\nProduct1=Office\r\n");
    TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    auto &installed = static_cast<CInstalledTutorial &>(*list[0]);
    installed.m_strDirectory = m_box / "copy";
    // The catalogue's directory goes away: the record has nowhere to be written.
    const std::string directory = m_box / "suite/latest";
    // This has to follow Load, which needs the catalogue to build the tutorial that is registered
    // below.
    fs::remove_all(directory);
    std::optional<UserMessage> reason;
    ASSERT_FALSE(installed.RegisterWorkingCopy(reason));
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->Is(kWriteNoTemporary)) << reason->English();
    // The system's part of the message comes from strerror, so the comparison does not depend on
    // the wording of the platform.
    EXPECT_EQ(reason->English(), "cannot create a temporary file in " + directory + ": " + std::strerror(ENOENT));
    // A copy that was not recorded must not raise the count, or the next one would skip a group
    // number and reading would stop at the gap.
    EXPECT_EQ(g_nWorkingCount, 0);
}

// The catalogue's reader and the record's line writer give their reasons by identity too,
// so that the wizard's messages translate them.
TEST_F(TutorialCatalogue, AnUnreadableCatalogueAndAnUnwritableRecordGiveTheirReasonsByIdentity)
{
    // A directory in the catalogue's place exists but is not a regular file, which sets this case
    // apart from a missing catalogue.
    fs::create_directories(Catalogue());
    TutorialList list;
    std::optional<Reason> unread;
    EXPECT_FALSE(LoadTutorials(list, "", Source(), unread));
    ASSERT_TRUE(unread.has_value());
    EXPECT_TRUE(unread->Is(kReadNotRegular)) << unread->English();
    // The directory has to go before a catalogue file can be written at the same path.
    fs::remove_all(Catalogue());

    MakeTutorialTree("tut1");
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=Installed\nLocation1=tut1\nProduct1=Office\n");
    list = Load();
    ASSERT_EQ(list.size(), 1u);
    auto &installed = static_cast<CInstalledTutorial &>(*list[0]);
    installed.m_strDirectory = m_box / "copy";
    // A title with a line break cannot be written as one line of the record.
    installed.m_strTitle = "two\nlines";
    std::optional<UserMessage> reason;
    ASSERT_FALSE(installed.RegisterWorkingCopy(reason));
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->Is(kIniBadValue)) << reason->English();
    EXPECT_EQ(reason->English(), "the value holds a line break");
    EXPECT_EQ(g_nWorkingCount, 0);
}

TEST_F(TutorialCatalogue, TheRestrictionKeepsGroupsByProductOrSpecificName)
{
    for (const char *dir : {"t1", "t2", "t3"})
        MakeTutorialTree(dir);
    // Letter case does not matter in the match. DEMO keeps A through Specific1=Demo and B through
    // Product2=demo, while office keeps only A. An empty name restricts nothing.
    WriteCatalogue("[Installed]\n"
                   "Project1=a\nTitle1=A\nLocation1=t1\nProduct1=Office\nSpecific1=Demo\n"
                   "Project2=b\nTitle2=B\nLocation2=t2\nProduct2=demo\n"
                   "Project3=c\nTitle3=C\nLocation3=t3\nProduct3=Other\n");
    const struct {
        const char *name;
        std::vector<std::string> titles;
    } cases[] = {
        {"", {"A", "B", "C"}}, {"DEMO", {"A", "B"}}, {"office", {"A"}}, {"nothing", {}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> titles;
        for (const auto &tutorial : Load(c.name))
            titles.push_back(tutorial->m_strTitle);
        EXPECT_EQ(titles, c.titles) << "name " << c.name;
    }
}

TEST_F(TutorialCatalogue, HelpAndFpgaValuesSplitAtBlanksTabsAndColons)
{
    // A run of separators counts as one and leading ones are skipped, so " \t tut.hlp :: \tStart
    // more" gives tut.hlp and Start, and the third word is dropped. The keyword Introduction is
    // filled in only when there is a help file without a keyword; a value of separators alone
    // leaves both parts empty.
    const struct {
        const char *value;
        const char *first;
        const char *second; // the help keyword
    } cases[] = {
        {"tut.hlp", "tut.hlp", "Introduction"},
        {"tut.hlp:Start", "tut.hlp", "Start"},
        {" \t tut.hlp :: \tStart more", "tut.hlp", "Start"},
        {"", "", ""},
        {" : ", "", ""},
    };
    for (const auto &c : cases) {
        CInstalledTutorial tutorial("p", "t", "l", Source());
        tutorial.SetHelp(c.value);
        EXPECT_EQ(tutorial.m_strHelpFile, c.first) << c.value;
        EXPECT_EQ(tutorial.m_strHelpKey, c.second) << c.value;
        // The raw value is kept unsplit because the record of a working copy writes Help back as
        // it was read.
        EXPECT_EQ(tutorial.m_strRawHelp, c.value);
    }
    CInstalledTutorial vendorOnly("p", "t", "l", Source());
    vendorOnly.SetFpgaLib("Xilinx");
    EXPECT_EQ(vendorOnly.m_strFpgaVendor, "Xilinx");
    EXPECT_EQ(vendorOnly.m_strFpgaGroup, "");
    // A second call on the same object replaces both parts. The tab ends the group name, so 10K is
    // left out of it but stays in the raw value.
    vendorOnly.SetFpgaLib("Altera:Flex\t10K");
    EXPECT_EQ(vendorOnly.m_strFpgaVendor, "Altera");
    EXPECT_EQ(vendorOnly.m_strFpgaGroup, "Flex");
    EXPECT_EQ(vendorOnly.m_strRawFpgaLib, "Altera:Flex\t10K");
}

TEST_F(TutorialCatalogue, LibrariesAreAbsoluteDirectoriesBelowTheTutorDirectory)
{
    MakeTutorialTree("tut1");
    fs::create_directories(Tutor() + "/lib1");
    fs::create_directories(Tutor() + "/shared/lib2");
    // Libraries are separated by semicolons, and the leading ./ disappears from the resulting
    // path. The second tutorial has one good and one missing directory, which is enough to drop it
    // as a whole.
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=T\nLocation1=tut1\nLibraries1=lib1;./shared/lib2\n"
                   "Project2=tut\nTitle2=Missing\nLocation2=tut1\nLibraries2=lib1;gone\n");
    const TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u) << "a tutorial with a missing library directory is not offered";
    EXPECT_EQ(list[0]->m_libDirs, (std::vector<std::string>{Tutor() + "/lib1", Tutor() + "/shared/lib2"}));
}

TEST_F(TutorialCatalogue, AnFpgaLibraryMustExistWithAllItsDirectories)
{
    MakeTutorialTree("tut1");
    // The test creates neither of these directories. The flag at the end differs between the two
    // groups, and only the group with true lets its tutorial be offered.
    FpgaLibraryGroup present{{{"/fpga/xc4000", "xc4000", 0}}, true};
    FpgaLibraryGroup missing{{{"/fpga/gone", "gone", 0}}, false};
    m_fpga.vendors = {{"Xilinx", {{"XC4000", present}, {"Gone", missing}}}};
    // Each tutorial after the first fails for one reason of its own, named in its title. The first
    // also shows that the vendor is matched without regard to letter case, as xilinx finds Xilinx.
    WriteCatalogue("[Installed]\n"
                   "Project1=a\nTitle1=Offered\nLocation1=tut1\nFPGAlib1=xilinx:XC4000\n"
                   "Project2=b\nTitle2=NoGroupName\nLocation2=tut1\nFPGAlib2=Xilinx\n"
                   "Project3=c\nTitle3=MissingDirs\nLocation3=tut1\nFPGAlib3=Xilinx Gone\n"
                   "Project4=d\nTitle4=NoVendor\nLocation4=tut1\nFPGAlib4=Altera:Flex\n"
                   "Project5=e\nTitle5=NoDirectory\nLocation5=gone\n");
    const TutorialList list = Load();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->m_strTitle, "Offered");

    // Without a vendor catalogue a tutorial naming a vendor is not offered.
    TutorialList none;
    std::string error;
    // The call still succeeds without a vendor catalogue: tutorials that cannot be offered are
    // left out and are not an error.
    ASSERT_TRUE(LoadTutorials(none, "", {Catalogue(), Tutor(), nullptr}, error));
    EXPECT_TRUE(none.empty());
}

TEST_F(TutorialCatalogue, AMissingCatalogueHasNoTutorialsAndAnUnreadableOneIsAnError)
{
    TutorialList list;
    std::string error;
    // A missing file is an ordinary state that loads as an empty list, so callers must tell it
    // from failure by the return value and not by the list.
    EXPECT_TRUE(LoadTutorials(list, "", Source(), error));
    EXPECT_TRUE(list.empty());
    fs::create_directories(Catalogue());
    EXPECT_FALSE(LoadTutorials(list, "", Source(), error));
    EXPECT_FALSE(error.empty());
}

TEST_F(TutorialCatalogue, AWorkingTutorialIsListedWhileAliveAndAnIdenticalCopyIsNotRegisteredAgain)
{
    MakeTutorialTree("tut1");
    fs::create_directories(m_box / "copy");
    // The working group matches the installed one except for letter case and the missing Help
    // line. It must still count as the same copy once the directories agree, so Help takes no part
    // in the comparison.
    const std::string original = "[Installed]\nProject1=tut\nTitle1=T\nLocation1=tut1\nProduct1=Office\n"
                                 "Help1=tut.hlp:Start\nSpecific1=Demo\n"
                                 "[Working]\nProject1=TUT\nTitle1=t\nLocation1=" + (m_box / "copy") +
                                 "\nProduct1=office\nSpecific1=demo\n";
    WriteCatalogue(original);
    {
        TutorialList list = Load();
        ASSERT_EQ(list.size(), 2u);
        ASSERT_EQ(g_workingTutorials.size(), 1u);
        // The global list holds plain pointers to tutorials owned by the TutorialList, so they are
        // valid only while that list lives. The working copy comes first although its section is
        // second in the file.
        EXPECT_EQ(g_workingTutorials[0], list[0].get());
        auto &installed = static_cast<CInstalledTutorial &>(*list[1]);
        installed.m_strDirectory = m_box / "copy";
        std::optional<UserMessage> reason;
        EXPECT_TRUE(installed.RegisterWorkingCopy(reason)) << reason->English();
        // An identical copy is reported as success, yet neither the file nor the count may change.
        EXPECT_EQ(ReadFile(Catalogue()), original);
        EXPECT_EQ(g_nWorkingCount, 1);

        // Another directory is another copy; its optional values are written when set.
        installed.m_strDirectory = m_box / "other";
        ASSERT_TRUE(installed.RegisterWorkingCopy(reason)) << reason->English();
        // Here the section is the last in the file, so group 2 is simply appended, with the LF
        // line ends the file already uses.
        EXPECT_EQ(ReadFile(Catalogue()), original + "Project2=tut\nTitle2=T\nLocation2=" + (m_box / "other") +
                                             "\nProduct2=Office\nHelp2=tut.hlp:Start\nSpecific2=Demo\n");
    }
    // The end of the block destroyed the tutorials, and the global list must have dropped its
    // pointers to them.
    EXPECT_TRUE(g_workingTutorials.empty());
}

} // namespace
