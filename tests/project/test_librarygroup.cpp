// Library entries and the search list: the disk tests behind the pictures, labels,
// lookups and positions.

#include <gtest/gtest.h>

#include "project/clibrarygroup.h"
#include "project/cquondeldoc.h"
#include "project/libraryblock.h"
#include "project/libraryrules.h"
#include "projecttest.h"
#include "tests/support/cscriptedprompt.h"

TEST(LibraryEntry, PictureFollowsTheDiskAsTheTypeRequires)
{
    Sandbox box;
    fs::create_directories(box / "plain");
    fs::create_directories(box / "withsym/sym");
    // No other line creates symlib, schlib or symdir, so these calls rely on WriteFile making
    // missing parent directories.
    WriteFile(box / "symlib/sym.lib", "");
    WriteFile(box / "schlib/sch.lib", "");
    WriteFile(box / "symdir/sym", ""); // a file named sym is no sym directory
    fs::create_directories(box / "dirlib/sym.lib"); // a directory named sym.lib is no file
    WriteFile(box / "afile", "");

    struct Case {
        int type;
        std::string path;
        int image;
    };
    // The picture equals the type when the disk test passes and is the type plus 4 when it fails,
    // so a missing Readonly library shows 4 and a missing Megafile library 6. Readonly needs a sym
    // directory, Writeable a directory, and Megafile one of the two .lib files. The primary entry
    // and types outside 0 to 3 are not tested on disk and show their own number. The name of 300
    // letters is beyond the usual limit for a file name, and that error has to count as missing
    // too.
    const Case cases[] = {
        {LibReadonly, box / "withsym", 0},
        {LibReadonly, box / "plain", 4},
        {LibReadonly, box / "symdir", 4},
        {LibReadonly, box / "missing", 4},
        {LibWriteable, box / "plain", 1},
        {LibWriteable, box / "afile", 5},
        {LibWriteable, box / "missing", 5},
        {LibMegafile, box / "symlib", 2},
        {LibMegafile, box / "schlib", 2},
        {LibMegafile, box / "plain", 6},
        {LibMegafile, box / "dirlib", 6},
        {LibMegafile, box / "missing", 6},
        {LibPrimary, box / "missing", 3},
        {LibPrimary, box / "plain", 3},
        {9, box / "missing", 9},
        {-1, box / "missing", -1},
        {LibWriteable, "plain", 1}, // relative to the current directory
        {LibWriteable, "/" + std::string(300, 'x'), 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.path);
        CPlotvaneLibrary entry(nullptr, static_cast<LibraryType>(c.type), c.path, "");
        EXPECT_EQ(entry.GetImage(), c.image);
        // Missing is defined by the picture differing from the type, so types without a disk test
        // can't be missing.
        EXPECT_EQ(entry.IsMissing(), c.image != c.type);
    }
}

TEST(LibraryEntry, ImageIsTestedAgainOnUpdate)
{
    Sandbox box;
    // The constructor already runs the disk test, here before the directory exists.
    CPlotvaneLibrary entry(nullptr, LibWriteable, box / "later", "");
    EXPECT_EQ(entry.GetImage(), 5);
    fs::create_directories(box / "later");
    // The result is kept in the entry, so whoever changes the disk has to ask for a new test.
    entry.UpdateImage();
    EXPECT_EQ(entry.GetImage(), 1);
    EXPECT_TRUE(entry.DirectoryExists());

    const CPlotvaneLibrary copy(entry);
    EXPECT_EQ(copy.GetGroup(), nullptr);
    EXPECT_EQ(copy.GetImage(), 1);
    EXPECT_EQ(copy.GetPath(), entry.GetPath());
}

// A list shown at once is tested side by side: each entry gets its own library's result,
// only the entries asked for and not tested yet are tested, and each counts once.
TEST(LibraryGroup, EntriesTestedAtOnceGetTheirOwnResultsAndCountOnce)
{
    Sandbox box;
    fs::create_directories(box / "plain");
    fs::create_directories(box / "withsym/sym");
    WriteFile(box / "symlib/sym.lib", "");
    WriteFile(box / "afile", "");
    const std::pair<LibraryType, std::string> kinds[] = {
        {LibReadonly, box / "withsym"}, {LibReadonly, box / "plain"},  {LibReadonly, box / "missing"},
        {LibWriteable, box / "plain"},  {LibWriteable, box / "afile"}, {LibMegafile, box / "symlib"},
        {LibMegafile, box / "plain"},   {LibPrimary, box / "missing"},
    };
    CLibraryGroup group;
    // Enough entries for several testers, in an order that mixes the kinds.
    constexpr int kCount = 1500;
    for (int i = 0; i < kCount; ++i) {
        const auto &kind = kinds[(i * 5 + i / 8) % std::size(kinds)];
        group.Add(kind.first, kind.second.c_str(), ("a" + std::to_string(i)).c_str());
    }
    // Already known (here on purpose not what the disk says): kept, not tested again.
    group.GetAt(100)->TakeAbsence(LibraryAbsence::NoMegafiles);
    constexpr int kFirst = 10, kTested = kCount - 20;
    group.TestUntested(kFirst, kTested);
    EXPECT_EQ(group.DiskTests(), kTested - 1);
    for (int i = 0; i < kCount; ++i) {
        const CPlotvaneLibrary &entry = *group.GetAt(i);
        SCOPED_TRACE(i);
        if (i < kFirst || i >= kFirst + kTested)
            EXPECT_FALSE(entry.KnownAbsence().has_value());
        else if (i == 100)
            EXPECT_EQ(entry.KnownAbsence(), LibraryAbsence::NoMegafiles);
        else
            EXPECT_EQ(entry.KnownAbsence(), TestLibraryOnDisk(entry.GetType(), entry.GetPath()));
    }
    group.TestUntested(0, kCount); // only the ends were left
    EXPECT_EQ(group.DiskTests(), kCount - 1);
    group.TestUntested(kCount - 5, 100); // past the end: nothing more
    group.TestUntested(-5, 3);
    EXPECT_EQ(group.DiskTests(), kCount - 1);
}

TEST(LibraryEntry, LabelAndTypeLetters)
{
    EXPECT_EQ(CPlotvaneLibrary(nullptr, LibReadonly, "/lib/std", "").GetLabel(), "/lib/std");
    EXPECT_EQ(CPlotvaneLibrary(nullptr, LibReadonly, "/lib/std", "std").GetLabel(), "/lib/std (std)");

    struct Case {
        int type;
        const char *letter;
    };
    // The letters are the ones used in the brackets of plotvane.ini. A type without a letter gives
    // an empty string and not null, so the result can be used without a check.
    const Case cases[] = {{0, "r"}, {1, "w"}, {2, "rm"}, {3, "p"}, {4, ""}, {-1, ""}};
    for (const Case &c : cases) {
        EXPECT_STREQ(CPlotvaneLibrary::TypeLetter(static_cast<LibraryType>(c.type)), c.letter);
        // Types without a letter are left out of the way back, because an empty string can't tell
        // them apart and yields -1.
        if (*c.letter) {
            EXPECT_EQ(CPlotvaneLibrary::TypeFromLetter(c.letter), c.type);
        }
    }
    // Letter case is ignored, but the whole text has to match: m alone is no Megafile.
    EXPECT_EQ(CPlotvaneLibrary::TypeFromLetter("RM"), LibMegafile);
    EXPECT_EQ(CPlotvaneLibrary::TypeFromLetter(""), -1);
    EXPECT_EQ(CPlotvaneLibrary::TypeFromLetter("m"), -1);
}

TEST(LibraryEntry, CleanTextRefusesControlCharacters)
{
    EXPECT_TRUE(CPlotvaneLibrary::IsCleanText(""));
    // The last two bytes are one UTF-8 letter. Bytes from 0x80 up have to be compared as unsigned,
    // or they would be negative where char is signed and fall below the blank.
    EXPECT_TRUE(CPlotvaneLibrary::IsCleanText("/lib/a b (c)\xC3\xA4"));
    for (const char *bad : {"a\nb", "a\r", "\tx", "x\x1B", "x\x7F"}) {
        EXPECT_FALSE(CPlotvaneLibrary::IsCleanText(bad)) << bad;
    }
    // The length is given so that the zero byte is part of the string. The check has to go by the
    // size and not stop at that byte.
    EXPECT_FALSE(CPlotvaneLibrary::IsCleanText(std::string("a\0b", 3)));
}

// Long texts are read several bytes at a time: a control character is found at any place
// and beside any neighbour, and every other byte (space, '~', the bytes of UTF-8) passes.
TEST(LibraryEntry, CleanTextRefusesControlCharactersAtAnyPlaceOfALongText)
{
    std::string clean;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        if (byte != 0x7F)
            clean += static_cast<char>(byte);
    EXPECT_TRUE(CPlotvaneLibrary::IsCleanText(clean));
    for (const char neighbour : {'a', ' ', '\x80', '\xFF'}) {
        for (const char bad : {'\0', '\x01', '\n', '\x1F', '\x7F'}) {
            for (size_t at = 0; at < 24; ++at) {
                std::string text(24, neighbour);
                EXPECT_TRUE(CPlotvaneLibrary::IsCleanText(text));
                text[at] = bad;
                EXPECT_FALSE(CPlotvaneLibrary::IsCleanText(text))
                    << "byte " << int(static_cast<unsigned char>(bad)) << " at " << at << " beside "
                    << int(static_cast<unsigned char>(neighbour));
            }
        }
    }
}

TEST(LibraryGroup, FindIgnoresCaseButNeedsTheSameType)
{
    Sandbox box;
    CLibraryGroup group;
    group.Add(LibReadonly, "/Lib/Std", "STD");
    group.Add(LibWriteable, "/lib/std", "std");
    group.Add(LibReadonly, "/lib/std", "std"); // duplicates are kept
    EXPECT_EQ(group.GetCount(), 3);
    // Entries 0 and 2 both match when case is ignored, and the lower index wins.
    EXPECT_EQ(group.Find(LibReadonly, "/lib/std", "std"), 0);
    EXPECT_EQ(group.Find(LibWriteable, "/LIB/STD", "Std"), 1);
    EXPECT_EQ(group.Find(LibMegafile, "/lib/std", "std"), -1);
    // The alias takes part in the match, so an empty one does not stand for any alias. The next
    // line does the same for a path that is just a prefix.
    EXPECT_EQ(group.Find(LibReadonly, "/lib/std", ""), -1);
    EXPECT_EQ(group.Find(LibReadonly, "/lib/st", "std"), -1);
}

TEST(LibraryGroup, PositionsOfInsertAndGetAt)
{
    Sandbox box;
    CLibraryGroup group;
    EXPECT_EQ(group.GetAt(0), nullptr);
    // InsertAt returns 1 on success and 0 for a position outside 0 to the count. After /b, the
    // insert of /a at 0 pushes /b to 1, and 2 then equals the count and appends /c. With three
    // entries 4 is one too far, whereas 3 would append.
    EXPECT_EQ(group.InsertAt(LibReadonly, "/b", "", 0), 1);
    EXPECT_EQ(group.InsertAt(LibReadonly, "/a", "", 0), 1);
    EXPECT_EQ(group.InsertAt(LibReadonly, "/c", "", 2), 1); // count appends
    EXPECT_EQ(group.InsertAt(LibReadonly, "/x", "", 4), 0);
    EXPECT_EQ(group.InsertAt(LibReadonly, "/x", "", -1), 0);
    ASSERT_EQ(group.GetCount(), 3);
    EXPECT_EQ(group.GetAt(0)->GetPath(), "/a");
    EXPECT_EQ(group.GetAt(1)->GetPath(), "/b");
    EXPECT_EQ(group.GetAt(2)->GetPath(), "/c");
    EXPECT_EQ(group.GetAt(3), nullptr);
    EXPECT_EQ(group.GetAt(-1), nullptr);
    EXPECT_EQ(group.IndexOf(group.GetAt(2)), 2);
    // It has the path, type and alias of entry 0 but is another object. IndexOf goes by identity,
    // not by content.
    const CPlotvaneLibrary stranger(nullptr, LibReadonly, "/a", "");
    EXPECT_EQ(group.IndexOf(&stranger), -1);
    for (int i = 0; i < group.GetCount(); ++i)
        EXPECT_EQ(group.GetAt(i)->GetGroup(), &group);
}

TEST(LibraryGroup, RemoveChangesTheListAlone)
{
    Sandbox box;
    CScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc(prompt, host);
    // A reference to the document's own list, so the changes made through it below bypass the
    // document's AddLib and DeleteLib.
    CLibraryGroup &group = doc.GetLibraries();
    group.Add(LibReadonly, "/a", "");
    group.Add(LibReadonly, "/b", "");

    CPlotvaneLibrary stranger(nullptr, LibReadonly, "/a", "");
    // Remove also goes by identity: an equal entry from outside the list must not take out /a.
    EXPECT_FALSE(group.Remove(&stranger));
    EXPECT_EQ(group.GetCount(), 2);

    EXPECT_TRUE(group.Remove(group.GetAt(0)));
    ASSERT_EQ(group.GetCount(), 1);
    EXPECT_EQ(group.GetAt(0)->GetPath(), "/b");
    // Marking the project modified is the document's: its DeleteLib does it.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.DeleteLib(0));
    EXPECT_TRUE(doc.IsModified());

    group.Add(LibReadonly, "/c", "");
    group.RemoveAll();
    EXPECT_EQ(group.GetCount(), 0);
}

// Entries read from a file share blocks of memory: each one keeps its address and fields
// while the list around it changes, whichever ends first, the maker or the entries.
TEST(LibraryGroup, EntriesMadeInBlocksLiveOnWhileTheListChanges)
{
    const size_t count = 2 * CLibraryMaker::kBlockEntries + 3; // three blocks, the last one nearly empty
    auto pathOf = [](size_t i) { return "/library/with/a/path/too/long/to/be/short/" + std::to_string(i); };
    CLibraryGroup group;
    {
        CLibraryMaker maker;
        std::vector<LibraryPtr> entries;
        for (size_t i = 0; i < count; ++i)
            entries.push_back(maker.Make(nullptr, static_cast<LibraryType>(i % 4), pathOf(i), i % 2 ? "alias" : ""));
        group.Adopt(std::move(entries));
    }
    ASSERT_EQ(group.GetCount(), static_cast<int>(count));

    // Kept to compare after the changes: every surviving entry is the same object.
    std::vector<const CPlotvaneLibrary *> kept;
    for (const auto &entry : group.Entries())
        kept.push_back(entry.get());
    // The whole first block but one entry, the first entry of the second, the whole third.
    std::vector<CPlotvaneLibrary *> gone;
    for (size_t i = 0; i < count; ++i) {
        if ((i < CLibraryMaker::kBlockEntries && i != 5) || i == CLibraryMaker::kBlockEntries ||
            i >= 2 * CLibraryMaker::kBlockEntries)
            gone.push_back(group.GetAt(static_cast<int>(i)));
    }
    for (CPlotvaneLibrary *entry : gone)
        ASSERT_TRUE(group.Remove(entry));
    ASSERT_TRUE(group.InsertAt(LibWriteable, "/made/on/its/own/with/a/long/path", "", 1));

    ASSERT_EQ(group.GetCount(), static_cast<int>(CLibraryMaker::kBlockEntries) + 1);
    EXPECT_EQ(group.GetAt(0), kept[5]);
    EXPECT_EQ(group.GetAt(0)->GetPath(), pathOf(5));
    EXPECT_EQ(group.GetAt(1)->GetPath(), "/made/on/its/own/with/a/long/path");
    for (int row = 2; row < group.GetCount(); ++row) {
        const size_t i = CLibraryMaker::kBlockEntries + static_cast<size_t>(row) - 1;
        const CPlotvaneLibrary *entry = group.GetAt(row);
        EXPECT_EQ(entry, kept[i]);
        EXPECT_EQ(entry->GetPath(), pathOf(i));
        EXPECT_EQ(entry->GetAlias(), i % 2 ? "alias" : "");
        EXPECT_EQ(entry->GetType(), static_cast<LibraryType>(i % 4));
        EXPECT_EQ(entry->GetGroup(), &group);
    }

    // A free copy of an entry in a block is an entry of its own.
    const CPlotvaneLibrary copy(*group.GetAt(0));
    group.RemoveAll();
    EXPECT_EQ(copy.GetPath(), pathOf(5));
    EXPECT_EQ(group.GetCount(), 0);
}

TEST(LibraryGroup, DeleteKeyGoesThroughTheDocument)
{
    Sandbox box;
    CScriptedPrompt prompt;
    CTestHost host;
    CQuondelDoc doc(prompt, host);
    doc.AddLib("/a", "", LibReadonly, -1);
    doc.AddLib("/b", "", LibReadonly, -1);
    doc.SetModifiedFlag(false);

    // What the tree's Delete key on a library's row does (the key itself: test_clibtree).
    CPlotvaneLibrary *first = doc.GetLibraries().GetAt(0);
    ASSERT_EQ(first->GetGroup(), &doc.GetLibraries());
    EXPECT_TRUE(first->GetGroup()->DeleteThroughDocument(first));
    EXPECT_EQ(doc.GetNumLibraries(), 1);
    EXPECT_EQ(doc.GetLibraryPath(0), "/b");
    EXPECT_TRUE(doc.IsModified());

    CLibraryGroup loose; // no document behind it
    loose.Add(LibReadonly, "/c", "");
    EXPECT_FALSE(loose.DeleteThroughDocument(loose.GetAt(0)));
    EXPECT_EQ(loose.GetCount(), 1);
}
