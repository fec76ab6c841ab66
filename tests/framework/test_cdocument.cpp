/*
 * Drives CDocument through a derived class whose contents are simply the file's bytes, and
 * compares the file on disk with the document's text, path, title, modified flag and views after
 * each step. A document remembers what it last read or wrote; a save to that file compares first
 * and asks before replacing something else. Prompt objects stand in for the user: one expects
 * scripted messages, one probes the file's lock while it is asked, and one changes files during
 * the question. Settings and the recent file list live under the scratch directory of the fixture,
 * so a test starts without stored values.
 */
#include "framework/core/cdocument.h"

#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QSettings>

#include "framework/core/crecentfilelist.h"
#include "framework/core/documentfile.h"
#include "framework/core/idocumentview.h"
#include "framework/core/settingsstore.h"
#include "tests/framework/scratch.h"
#include "tests/support/cscriptedprompt.h"

namespace {

// A document whose contents are its file's bytes; a file starting with "BAD" is refused.
class CTextDoc : public CDocument {
public:
    using CDocument::CDocument;
    // Tests assign it directly, which does not touch the modified flag; where the flag matters
    // they set it themselves.
    std::string text;

protected:
    // The check comes before the assignment, so refused bytes leave the old text in place. A file
    // shorter than three bytes is accepted, as substr from 0 just returns what there is.
    bool ReadFromBytes(std::string_view bytes, std::optional<Reason> &reason) override
    {
        static constexpr MessageId kBadMagic{"Test", "bad magic"};
        if (bytes.substr(0, 3) == "BAD") {
            reason = Reason{kBadMagic, {}};
            return false;
        }
        text = bytes;
        return true;
    }
    std::string WriteToBytes() const override { return text; }
};

// Does not override OnHintedUpdate, so a hint reaches it through the default of IDocumentView.
class CCountingView : public IDocumentView {
public:
    int updates = 0;
    int commits = 0;
    void OnUpdate(CDocument &) override { ++updates; }
    void CommitEdits(CDocument &) override { ++commits; }
};

class DocumentTest : public ::testing::Test {
protected:
    // Declared before config, whose value is built from it. Members are destroyed in reverse
    // order, so the variable is restored before the directory goes away.
    ScratchDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir / "config"};
    CScriptedPrompt prompt;
};

} // namespace

TEST_F(DocumentTest, SavedFileOpensWithTheSameContentsPathAndTitle)
{
    CRecentFileList recent;
    const std::string path = dir / "my project.kpj";
    {
        CTextDoc doc(prompt, &recent);
        // Twelve bytes counted by hand: "line", CR, LF, a zero byte, 0xff and " end". They show
        // that line ends, zero bytes and bytes that are not UTF-8 pass through unchanged.
        doc.text = std::string("line\r\n\0\xff end", 12);
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
        EXPECT_FALSE(doc.IsModified());
        // Saving alone leaves the path name to the derived document.
        EXPECT_EQ(doc.GetPathName(), "");
    }
    EXPECT_EQ(ReadFileBytes(path), std::string("line\r\n\0\xff end", 12));

    CTextDoc doc(prompt, &recent);
    CCountingView view;
    doc.AddView(&view);
    // Set on purpose before opening, so that the cleared flag below is the work of the open.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    EXPECT_EQ(doc.text, std::string("line\r\n\0\xff end", 12));
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "my project.kpj");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.updates, 1);

    // A second list, filled from the settings, shows that the path was stored and not merely kept
    // in memory. It appears once although the file was both saved and opened.
    CRecentFileList stored;
    stored.ReadSettings();
    EXPECT_EQ(stored.Files(), std::vector<std::string>{path});
}

TEST_F(DocumentTest, FileThatCannotBeReadShowsTheFailureMessageAndLeavesTheDocumentAsItWas)
{
    std::filesystem::create_directory(dir / "folder.kpj");
    WriteFileBytes(dir / "refused.kpj", "BAD contents");
    struct Case {
        std::string path;
        std::string reason;
    };
    // One case for each stage that can fail: finding the file, its type, and the document's own
    // reading of the bytes.
    const Case cases[] = {
        {dir / "missing.kpj", "No such file or directory"},
        {dir / "folder.kpj", "not a regular file"},
        {dir / "refused.kpj", "bad magic"},
    };
    for (const Case &c : cases) {
        // With both values of the flag, a failed open that always set it or always cleared it
        // would be caught.
        for (const bool modified : {false, true}) {
            CTextDoc doc(prompt);
            doc.text = "old contents";
            doc.SetPathName(dir / "previous.kpj", false);
            doc.SetModifiedFlag(modified);
            CCountingView view;
            doc.AddView(&view);
            prompt.ExpectMessage("Unable to open the project file " + c.path + ": " + c.reason + ".",
                                 PromptIcon::Error);
            EXPECT_FALSE(doc.OpenDocumentFile(c.path.c_str())) << c.path;
            EXPECT_TRUE(prompt.Verify()) << c.path;
            EXPECT_EQ(doc.text, "old contents");
            // No update, since nothing the view shows has changed.
            EXPECT_EQ(view.updates, 0);
            EXPECT_EQ(doc.IsModified(), modified);
            EXPECT_EQ(doc.GetPathName(), dir / "previous.kpj");
            EXPECT_EQ(doc.GetTitle(), "previous.kpj");
        }
    }
}

TEST_F(DocumentTest, FileOverTheSizeCapIsRefusedBeforeReading)
{
    const std::string path = dir / "huge.kpj";
    // Created empty and then grown to one byte more than the cap.
    WriteFileBytes(path, "");
    // Sparse: no disk space is used, and nothing may be allocated for it either.
    std::filesystem::resize_file(path, static_cast<uintmax_t>(kDocumentFileMaxBytes) + 1);
    CTextDoc doc(prompt);
    prompt.ExpectMessage("Unable to open the project file " + path + ": the file is larger than 512 MiB.",
                         PromptIcon::Error);
    EXPECT_FALSE(doc.OnOpenDocument(path.c_str()));
}

TEST_F(DocumentTest, SaveFailureShowsTheMessageAndKeepsTheModifiedFlag)
{
    // The directory "gone" is never created, so the save already fails at its temporary file.
    const std::string path = dir / "gone/project.kpj";
    CTextDoc doc(prompt);
    doc.text = "contents";
    doc.SetModifiedFlag();
    // The outer sentence names the file the user knows; the inner reason names the directory and
    // then the system's error.
    prompt.ExpectMessage("Unable to save the project file " + path + ": cannot create a temporary file in "
                             + (dir / "gone") + ": No such file or directory.",
                         PromptIcon::Error);
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentTest, NewDocumentClearsPathAndFlagButKeepsContents)
{
    CTextDoc doc(prompt);
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    doc.text = "kept";
    doc.SetPathName(dir / "a.kpj", false);
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
    // CTextDoc does not override OnNewDocument, so the base class resets only its own state and
    // the text stays.
    EXPECT_EQ(doc.text, "kept");
}

TEST_F(DocumentTest, RelativePathNameIsMadeAbsolute)
{
    // The working directory belongs to the whole process, so it is put back right after the call
    // and before the checks.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    CTextDoc doc(prompt);
    doc.SetPathName("sub/../b.kpj", false);
    std::filesystem::current_path(old);
    // The directory "sub" does not exist, so "sub/.." must be removed from the text of the path
    // alone. canonical is needed because the system reports the working directory with its links
    // resolved.
    EXPECT_EQ(doc.GetPathName(), std::filesystem::canonical(dir.Path()).string() + "/b.kpj");
    EXPECT_EQ(doc.GetTitle(), "b.kpj");
}

TEST_F(DocumentTest, AHintReachesTheViewsThatKnowItAndRedrawsTheOthersWhole)
{
    struct CHintedView : CCountingView {
        const CUpdateHint *hint = nullptr;
        // Keeps the address and does not call the base class, whose default would count a full
        // update as well.
        void OnHintedUpdate(CDocument &, const CUpdateHint &h) override { hint = &h; }
    };
    CTextDoc doc(prompt);
    CHintedView knowing;
    CCountingView plain;
    doc.AddView(&knowing);
    doc.AddView(&plain);
    const CUpdateHint hint;
    doc.UpdateAllViews(hint);
    // Comparing addresses shows that the view was handed the caller's own hint object.
    EXPECT_EQ(knowing.hint, &hint);
    EXPECT_EQ(knowing.updates, 0);
    EXPECT_EQ(plain.updates, 1); // the default: the whole view
    doc.UpdateAllViews();
    EXPECT_EQ(knowing.updates, 1);
    doc.RemoveView(&knowing);
    doc.RemoveView(&plain);
}

TEST_F(DocumentTest, ViewsAreToldOnceEachAndCanLeave)
{
    CTextDoc doc(prompt);
    CCountingView first, second;
    doc.AddView(&first);
    // Added twice on purpose: the counts of 1 below show that the second call did not register the
    // view again.
    doc.AddView(&first);
    doc.AddView(&second);
    doc.UpdateAllViews();
    doc.CommitViewEdits();
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(first.commits, 1);
    doc.RemoveView(&first);
    doc.UpdateAllViews();
    EXPECT_EQ(first.updates, 1);
    // One update from each round, while the removed view stays at 1.
    EXPECT_EQ(second.updates, 2);
    doc.RemoveView(&second);
    EXPECT_FALSE(doc.HasViews());
}

namespace {

// Answers the replace question as told, and checks that nobody is kept waiting for the
// file's lock while the question is up.
class CReplacePrompt : public IUserPrompt {
public:
    PromptAnswer answer = PromptAnswer::No;
    std::string path;
    std::vector<std::string> asked;
    bool lockFreeWhileAsking = false;

    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons) override
    {
        const std::string text = message.English();
        asked.push_back(text);
        EXPECT_EQ(icon, PromptIcon::Question);
        EXPECT_EQ(buttons, PromptButtons::YesNo);
        // flock locks belong to the open file, not to the process, so a fresh open competes with a
        // lock the document holds even within this one process. LOCK_NB makes the probe return at
        // once instead of waiting for ever.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        lockFreeWhileAsking = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Closing also gives up the lock just taken, so that the save can go on after the answer.
        if (fd >= 0)
            close(fd);
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return {}; }
};

} // namespace

TEST_F(DocumentTest, FileChangedByAnotherProgramIsReplacedOnlyWhenTheUserSaysSo)
{
    const std::string path = dir / "p.kpj";
    const std::string question =
        "The project file " + path + " was changed by another program. Replace it with the project shown here?";
    CReplacePrompt ask;
    ask.path = path;
    CTextDoc doc(ask);
    WriteFileBytes(path, "read");
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));

    // Same size, other bytes: the contents decide, not the size or the time alone.
    WriteFileBytes(path, "theirs");
    WriteFileBytes(path, "other!"); // after the open
    doc.text = "mine";
    doc.SetModifiedFlag();
    ask.answer = PromptAnswer::No;
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    // The prompt records every message, so exactly one entry also shows that answering No brings
    // up no error afterwards.
    EXPECT_EQ(ask.asked, std::vector<std::string>{question});
    EXPECT_TRUE(ask.lockFreeWhileAsking);
    EXPECT_EQ(ReadFileBytes(path), "other!");
    // The declined save leaves the document modified, so the user's work still counts as unsaved.
    EXPECT_TRUE(doc.IsModified());

    ask.asked.clear();
    ask.answer = PromptAnswer::Yes;
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ask.asked, std::vector<std::string>{question});
    EXPECT_EQ(ReadFileBytes(path), "mine");
    EXPECT_FALSE(doc.IsModified());

    // What this document wrote is what it compares with next: no question, also after the
    // file was only touched.
    ask.asked.clear();
    // UTIME_NOW sets both times to the present without touching the bytes.
    struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    doc.text = "mine again";
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_EQ(ReadFileBytes(path), "mine again");

    // Changed after our own save: asked again.
    WriteFileBytes(path, "a checkout");
    // The last save moved the basis of comparison to "mine again", and "a checkout" differs from
    // that.
    ask.answer = PromptAnswer::No;
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ask.asked, std::vector<std::string>{question});
    EXPECT_EQ(ReadFileBytes(path), "a checkout");
}

TEST_F(DocumentTest, DeletedFileAndAnotherFileAreWrittenWithoutAQuestion)
{
    const std::string path = dir / "p.kpj";
    const std::string other = dir / "other.kpj";
    CReplacePrompt ask;
    ask.path = path;
    CTextDoc doc(ask);
    WriteFileBytes(path, "read");
    WriteFileBytes(other, "someone else's");
    // From here on the document remembers p.kpj, so other.kpj is a file it has never read.
    ASSERT_TRUE(doc.OpenDocumentFile(path.c_str()));
    doc.text = "mine";
    // Save As over another existing file replaces it, as it always did.
    EXPECT_TRUE(doc.OnSaveDocument(other.c_str()));
    EXPECT_EQ(ReadFileBytes(other), "mine");
    // The file this document last wrote is now the other one; the first is deleted and
    // simply written again.
    std::filesystem::remove(other);
    // With the file gone there is nothing that could be lost, hence no question.
    EXPECT_TRUE(doc.OnSaveDocument(other.c_str()));
    EXPECT_EQ(ReadFileBytes(other), "mine");
    EXPECT_TRUE(ask.asked.empty());
}

// Another program that holds the file's lock and never lets go (a stopped quondelctl,
// `flock p.kpj sleep 40`) costs the save the time-out of the settings, then fails it with a
// message that says so; the file and the modified flag stay.
TEST_F(DocumentTest, SaveOfAFileLockedElsewhereFailsAfterTheTimeOut)
{
    {
        // The inner scope matters: the settings object writes its values to the file at the latest
        // when it is destroyed, which must happen before the save reads them. 30 ms replaces the
        // default of 5000 to keep the test short.
        QSettings settings(SettingsStorePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Files/LockTimeoutMilliseconds"), 30);
    }
    const std::string path = dir / "p.kpj";
    WriteFileBytes(path, "old");
    CTextDoc doc(prompt);
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    doc.text = "new";
    doc.SetModifiedFlag(true);
    int told = 0;
    doc.SetLockWaitNotice([&told] { ++told; });
    // A separate open in this process can play the other program, since flock treats it as a
    // different holder.
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    prompt.ExpectMessage("Unable to save the project file " + path
                             + ": the project file is locked by another program.",
                         PromptIcon::Error);
    EXPECT_FALSE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(prompt.Verify());
    // The notice comes once for the whole wait, not once for each attempt.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_TRUE(doc.IsModified());

    // Closing the descriptor releases the lock. The same document can then save without being
    // opened again.
    close(other);
    EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), "new");
}

TEST_F(DocumentTest, LockTimeOutComesFromTheSettingsWithinItsRange)
{
    EXPECT_EQ(ProjectLockTimeout(), std::chrono::milliseconds(5000)); // nothing set
    // Zero is a valid value and means no waiting. Values outside the range, such as -1 and 600001,
    // and text that is not a number fall back to 5000; they are not moved to the nearest limit.
    const std::pair<QVariant, long> cases[] = {
        {QVariant(250), 250}, {QVariant(0), 0}, {QVariant(-1), 5000}, {QVariant(600001), 5000},
        {QVariant(QStringLiteral("soon")), 5000}};
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value.toString().toStdString());
        {
            // Destroyed at the end of the block, so that the value is in the file before
            // ProjectLockTimeout reads it.
            QSettings settings(SettingsStorePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("Files/LockTimeoutMilliseconds"), value);
        }
        EXPECT_EQ(ProjectLockTimeout(), std::chrono::milliseconds(expected));
    }
}

namespace {

// Answers Yes to the replace question, doing what another program does meanwhile; keeps
// every other message.
class CSwappingPrompt : public IUserPrompt {
public:
    std::function<void()> meanwhile;
    int questions = 0;
    std::vector<std::string> errors;

    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons) override
    {
        const std::string text = message.English();
        // Anything but a question is kept as an error, so a test can tell a silent save from one
        // that reported a failure.
        if (icon != PromptIcon::Question) {
            errors.push_back(text);
            return PromptAnswer::Ok;
        }
        ++questions;
        // Calling an empty std::function would throw.
        if (meanwhile)
            meanwhile();
        return PromptAnswer::Yes;
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &) override { return {}; }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &) override { return {}; }
};

} // namespace

// The file compared with what the document read is the file replaced: a project file that
// is a link is resolved once, so that a link swapped while the question is up (or any time
// between the comparison and the rename) cannot send the bytes to another file, and a file
// replaced in that time is not overwritten unseen.
TEST_F(DocumentTest, SaveReplacesOnlyTheFileItCompared)
{
    const std::string link = dir / "p.kpj";
    const std::string real = dir / "a.kpj";
    const std::string victim = dir / "secret";
    WriteFileBytes(victim, "secret");
    // The new link is made under another name and renamed over the old one, because create_symlink
    // fails on an existing path. The path thus always leads to some file.
    const auto swapLink = [&] {
        std::filesystem::create_symlink(victim, dir / "new-link");
        std::filesystem::rename(dir / "new-link", link);
    };
    // The rename puts a different file at the path, as another program's atomic save would,
    // instead of changing the existing one in place.
    const auto replaceFile = [&] {
        WriteFileBytes(dir / "a.new", "their save");
        std::filesystem::rename(dir / "a.new", real);
    };
    struct Case {
        const char *what;
        std::function<void()> meanwhile;
        bool saved;
        std::string realAfter;
    };
    // In the first case the link was resolved to a.kpj before the question, so "mine" goes there
    // and the new target is untouched. In the second a.kpj itself is no longer the file that was
    // compared, so the Yes does not cover it and the save fails.
    const Case cases[] = {
        {"the link is swapped to another file", swapLink, true, "mine"},
        {"the file is replaced by another program's save", replaceFile, false, "their save"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link only, never its target, and does nothing in the first round. It must go
        // before real is linked again, as the first case leaves it naming the victim.
        std::filesystem::remove(link);
        WriteFileBytes(real, "read");
        std::filesystem::create_symlink(real, link);
        CSwappingPrompt ask;
        CTextDoc doc(ask);
        ASSERT_TRUE(doc.OpenDocumentFile(link.c_str()));
        // Changed after the open, so that the save has to ask and the prompt gets its chance to
        // interfere.
        WriteFileBytes(real, "changed by another program");
        doc.text = "mine";
        doc.SetModifiedFlag();
        ask.meanwhile = c.meanwhile;
        EXPECT_EQ(doc.OnSaveDocument(link.c_str()), c.saved);
        // One question even when the file is replaced meanwhile: the save then fails and does not
        // ask again.
        EXPECT_EQ(ask.questions, 1);
        EXPECT_EQ(ReadFileBytes(victim), "secret");
        EXPECT_EQ(ReadFileBytes(real), c.realAfter);
        if (c.saved)
            EXPECT_TRUE(ask.errors.empty());
        else
            EXPECT_EQ(ask.errors, std::vector<std::string>{"Unable to save the project file " + link + ": cannot replace "
                                                           + real
                                                           + ": another program replaced it while it was being saved."});
        // The flag is cleared only by a save that took place.
        EXPECT_EQ(doc.IsModified(), !c.saved);
    }
}
