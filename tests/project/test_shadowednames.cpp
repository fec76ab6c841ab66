// The project check's shadowed-names finding: one a winning place, counting and listing the
// copies it hides, after that place's other findings; and a check stopped while the names
// are read finds nothing.

#include <gtest/gtest.h>

#include "project/projectcheck.h"
#include "projecttest.h"

TEST(ShadowedNamesCheck, GroupsTheHiddenCopiesByTheWinningPlace)
{
    Sandbox box;
    for (const char *file : {"primary/sch/top", "a/sym/res.sym", "a/sym/cap.sym", "b/sym/RES.sym", "b/sch/top",
                             "c/sym/cap.sym", "c/sym/res.sym", "c/sym/own.sym"})
        WriteFile(box / file, "");
    const KpjProject project{{{box / "a", "x", LibReadonly}, {box / "b", "x", LibReadonly}, {box / "c", "", LibReadonly}},
                             box / "primary"};
    std::vector<std::string> seen;
    for (const ProjectFinding &f : CheckProject(project)) {
        std::string line = std::string(FindingKindName(f.kind)) + " " + std::to_string(f.entry) + ":";
        for (const ProjectFinding::HiddenName &h : f.hidden)
            line += " " + h.kind + "/" + h.name + "@" + std::to_string(h.entry);
        if (f.kind == ProjectFinding::ShadowedNames)
            line += " | " + f.message.English();
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "shadowed-names 0: sym/RES.sym@1 sym/cap.sym@2 sym/res.sym@2 | Hides 3 same-named symbols or "
                        "schematics of later libraries.",
                        "shadowed 1:",
                        "shadowed-names -1: sch/top@1 | Hides 1 same-named symbols or schematics of later libraries.",
                    }));
}

TEST(ShadowedNamesCheck, StopsWhileTheNamesAreRead)
{
    Sandbox box;
    WriteFile(box / "a/sym/res.sym", "");
    WriteFile(box / "b/sym/res.sym", "");
    fs::create_directories(box / "primary");
    const KpjProject project{{{box / "a", "", LibReadonly}, {box / "b", "", LibReadonly}}, box / "primary"};
    int asked = 0;
    ProjectCheckControl control;
    // Through the entries and the primary directory (three times), then stop.
    control.proceed = [&asked](int) { return ++asked <= 3; };
    EXPECT_FALSE(CheckProject(project, control).has_value());
    EXPECT_GT(asked, 3);
}
