#pragma once
// Ground of the tutorial tests: a suite below the sandbox with its catalogue in
// suite/latest/tutors.ini and the Tutor directory suite/Tutor, and an FPGA vendor
// catalogue whose answers the test sets.

#include <map>
#include <utility>

#include "framework/core/asciicase.h"
#include "tests/project/projecttest.h"
#include "tutorial/ctutorial.h"
#include "tutorial/tutorialcatalogue.h"

class CFakeFpgaSource : public IFpgaLibrarySource {
public:
    std::vector<std::optional<FpgaLibraryGroup>> FindGroups(const std::string &vendor,
                                                             const std::string &group) override
    {
        asked.emplace_back(vendor, group);
        std::vector<std::optional<FpgaLibraryGroup>> found;
        for (const auto &[name, groups] : vendors)
            if (SameIgnoringCase(name, vendor)) {
                const auto it = groups.find(group);
                found.push_back(it == groups.end() ? std::nullopt : std::optional(it->second));
            }
        return found;
    }
    // Vendors in catalogue order, each with its FPGA libraries by name.
    std::vector<std::pair<std::string, std::map<std::string, FpgaLibraryGroup>>> vendors;
    std::vector<std::pair<std::string, std::string>> asked;
};

class TutorialSuite : public testing::Test {
protected:
    TutorialSuite()
    {
        fs::create_directories(m_box / "suite/latest");
        fs::create_directories(Tutor());
    }
    ~TutorialSuite() override { EXPECT_TRUE(g_workingTutorials.empty()) << "working tutorials left alive"; }

    std::string Catalogue() const { return m_box / "suite/latest/tutors.ini"; }
    std::string Tutor() const { return m_box / "suite/Tutor"; }
    TutorialSource Source() { return {Catalogue(), Tutor(), &m_fpga}; }
    void WriteCatalogue(const std::string &bytes) { WriteFile(Catalogue(), bytes); }
    // An installed tutorial directory with one project file and a file below a subdirectory.
    void MakeTutorialTree(const std::string &location)
    {
        WriteFile(Tutor() + "/" + location + "/tut.kpj", "");
        WriteFile(Tutor() + "/" + location + "/sch/page1.sch", "schematic");
    }
    TutorialList Load(const std::string &name = "")
    {
        TutorialList list;
        std::string error;
        EXPECT_TRUE(LoadTutorials(list, name, Source(), error)) << error;
        return list;
    }

    Sandbox m_box;
    CFakeFpgaSource m_fpga;
};
