// A dialog's recorded operations become the preview's edits in the order they run, with
// nested lists flattened.

#include <gtest/gtest.h>

#include "libedit/libopedits.h"

TEST(LibOpEdits, FlattensTheRecordedOperationsInTheOrderTheyRun)
{
    CLibOpList inner;
    inner.Append(std::make_unique<CLibDelete>(2));
    inner.Append(std::make_unique<CLibMove>(0, -1));
    CLibOpList list;
    list.Append(std::make_unique<CLibAdd>("/lib/std", "std", LibWriteable, 1));
    // The nested list is a copy of inner, and its two operations have to take places 1 and 2 of
    // the result, between the Add and the last Move.
    list.Append(std::make_unique<CLibOpList>(inner));
    list.Append(std::make_unique<CLibMove>(3, 0));

    const std::vector<LibraryEdit> edits = LibraryEditsOf(list);
    // Stops the test if the count is wrong, since the lines below index up to 3.
    ASSERT_EQ(edits.size(), 4u);
    EXPECT_EQ(edits[0].kind, LibraryEdit::Add);
    EXPECT_EQ(edits[0].path, "/lib/std");
    EXPECT_EQ(edits[0].alias, "std");
    EXPECT_EQ(edits[0].type, LibWriteable);
    EXPECT_EQ(edits[0].index, 1);
    EXPECT_EQ(edits[1].kind, LibraryEdit::Delete);
    EXPECT_EQ(edits[1].index, 2);
    EXPECT_EQ(edits[2].kind, LibraryEdit::Move);
    EXPECT_EQ(edits[2].index, 0);
    // The target -1 is handed on as recorded, with no clamping to a valid position.
    EXPECT_EQ(edits[2].to, -1);
    EXPECT_EQ(edits[3].index, 3);
    EXPECT_EQ(edits[3].to, 0);
}
