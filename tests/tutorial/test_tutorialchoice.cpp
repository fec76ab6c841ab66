// The tutorial page's rows and buttons without its widgets.
#include "tests/tutorial/tutorialtest.h"
#include "tutorial/tutorialchoice.h"

namespace {

using TutorialChoice = TutorialSuite;

TEST_F(TutorialChoice, RowsListWorkingCopiesFirstAndButtonsFollowTheRowClicked)
{
    MakeTutorialTree("tut1");
    fs::create_directories(m_box / "copy");
    WriteCatalogue("[Installed]\nProject1=tut\nTitle1=Installed\nLocation1=tut1\n"
                   "[Working]\nProject1=tut\nTitle1=Mine\nLocation1=" + (m_box / "copy") + "\n");
    CTutorialChoice choice;
    std::optional<Reason> error;
    ASSERT_TRUE(choice.Reload("", Source(), error)) << error->English();
    const std::vector<TutorialRow> rows = choice.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Mine");
    EXPECT_EQ(rows[0].picture, 0);
    EXPECT_EQ(rows[0].location, m_box / "copy");
    EXPECT_EQ(rows[1].title, "Installed");
    EXPECT_EQ(rows[1].picture, 1);
    EXPECT_EQ(rows[1].location, Tutor() + "/tut1");

    const TutorialButtons backOnly{true, false, false};
    EXPECT_EQ(CTutorialChoice::Initial(), backOnly);
    EXPECT_EQ(choice.Click(1), (TutorialButtons{true, true, false}));
    EXPECT_EQ(choice.Selected(), rows[1].tutorial);
    EXPECT_EQ(choice.Click(0), (TutorialButtons{true, false, true}));
    EXPECT_EQ(choice.Selected(), rows[0].tutorial);
    // Off the rows: Back alone, the choice kept.
    EXPECT_EQ(choice.Click(-1), backOnly);
    EXPECT_EQ(choice.Click(2), backOnly);
    EXPECT_EQ(choice.Selected(), rows[0].tutorial);
    EXPECT_TRUE(choice.Clear());
    EXPECT_EQ(choice.Selected(), nullptr);
    EXPECT_FALSE(choice.Clear());

    // Reading again forgets the choice.
    choice.Click(1);
    ASSERT_TRUE(choice.Reload("", Source(), error));
    EXPECT_EQ(choice.Selected(), nullptr);
    EXPECT_EQ(g_workingTutorials.size(), 1u);
}

TEST_F(TutorialChoice, ColumnsShareTheListsWidth)
{
    // From the narrowest list the page allows (some 44 characters) up: both columns show,
    // they fit side by side, and they leave no more than a margin of the list unused.
    for (const int width : {250, 330, 331, 332, 480, 1000, 3000}) {
        const TutorialColumns columns = TutorialColumnWidths(width);
        EXPECT_GT(columns.name, 0) << width;
        EXPECT_GT(columns.location, 0) << width;
        EXPECT_LE(columns.name + columns.location, width) << width;
        EXPECT_GE(columns.name + columns.location, width - 30) << width;
    }
}

} // namespace
