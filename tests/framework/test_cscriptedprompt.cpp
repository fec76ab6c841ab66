// The scripted prompt of tests/support/ through its GoogleTest adapter.
#include "tests/support/cscriptedprompt.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// Messages and choosers wait in one queue, and each matching call takes the expectation at its
// front. The log keeps message texts only, so the chooser between the two messages leaves no
// entry.
TEST(ScriptedPrompt, AnswersExpectedQuestionsInOrderAndLogsEveryText)
{
    CScriptedPrompt prompt;
    prompt.ExpectMessage("First?", PromptIcon::Question, PromptButtons::YesNoCancel, PromptAnswer::No);
    // An initial name left empty here is not compared: the request below carries "Untitled" and
    // still matches.
    prompt.ExpectSaveFile("/tmp/x.kpj", {.filter = "F|*.f||", .defaultSuffix = "kpj", .initialName = {}});
    // With buttons and answer left out, the expectation stands for a lone Ok button answered with
    // Ok.
    prompt.ExpectMessage("Done", PromptIcon::Information);

    EXPECT_EQ(prompt.Show(MessageId{"Tests", "First?"}, PromptIcon::Question, PromptButtons::YesNoCancel), PromptAnswer::No);
    FileChooserRequest request;
    request.filter = MessageId{"Tests", "F|*.f||"};
    request.defaultSuffix = "kpj";
    request.initialName = "Untitled";
    EXPECT_EQ(prompt.ChooseSaveFile(request), std::optional<std::string>("/tmp/x.kpj"));
    EXPECT_EQ(prompt.Show(MessageId{"Tests", "Done"}, PromptIcon::Information), PromptAnswer::Ok);
    EXPECT_TRUE(prompt.Verify());
    EXPECT_EQ(prompt.Log(), (std::vector<std::string>{"First?", "Done"}));
}

TEST(ScriptedPrompt, CancelledChooserAnswersNothing)
{
    CScriptedPrompt prompt;
    // An empty optional scripts a cancel. It is an expectation like the others, so the call takes
    // it and no failure is reported.
    prompt.ExpectOpenFile(std::nullopt);
    EXPECT_EQ(prompt.ChooseOpenFile({}), std::nullopt);
}

TEST(ScriptedPrompt, UnexpectedTextFailsTheTestAndIsAnsweredCautiously)
{
    struct Case {
        PromptButtons buttons;
        PromptAnswer cautious;
    };
    // The cautious answer is Cancel where the buttons offer it, otherwise No, and Ok only where
    // nothing else can be pressed.
    const Case cases[] = {{PromptButtons::Ok, PromptAnswer::Ok},
                          {PromptButtons::OkCancel, PromptAnswer::Cancel},
                          {PromptButtons::YesNo, PromptAnswer::No},
                          {PromptButtons::YesNoCancel, PromptAnswer::Cancel}};
    for (const Case &c : cases) {
        CScriptedPrompt prompt;
        // Yes is scripted even for button sets without a Yes, so the Yes at the end of the loop
        // can only be the scripted answer and not the cautious one.
        prompt.ExpectMessage("Expected text", PromptIcon::Question, c.buttons, PromptAnswer::Yes);
        // Starts as Yes, which is no row's cautious answer, so the check below proves that the
        // failing call really returned one.
        PromptAnswer answer = PromptAnswer::Yes;
        // The macro passes only if the statement causes exactly one nonfatal failure whose message
        // contains the given text.
        EXPECT_NONFATAL_FAILURE(answer = prompt.Show(MessageId{"Tests", "Other text"}, PromptIcon::Question, c.buttons),
                                "unexpected message \"Other text\"");
        EXPECT_EQ(answer, c.cautious);
        // The expectation is still waiting for its text.
        EXPECT_EQ(prompt.Show(MessageId{"Tests", "Expected text"}, PromptIcon::Question, c.buttons), PromptAnswer::Yes);
    }
}

TEST(ScriptedPrompt, WrongIconOrButtonsFailTheTest)
{
    CScriptedPrompt prompt;
    // A mismatch does not use up the expectation. It outlasts the wrong icon and then the wrong
    // buttons, each reported by its own failure.
    prompt.ExpectMessage("Text", PromptIcon::Error);
    EXPECT_NONFATAL_FAILURE(prompt.Show(MessageId{"Tests", "Text"}, PromptIcon::Exclamation), "icon Exclamation");
    EXPECT_NONFATAL_FAILURE(prompt.Show(MessageId{"Tests", "Text"}, PromptIcon::Error, PromptButtons::OkCancel),
                            "buttons OkCancel");
    // The matching call takes the expectation at last; left in the queue, it would be reported as
    // a failure when the prompt is destroyed.
    prompt.Show(MessageId{"Tests", "Text"}, PromptIcon::Error);
}

TEST(ScriptedPrompt, CallWithNothingExpectedFailsTheTest)
{
    CScriptedPrompt prompt;
    EXPECT_NONFATAL_FAILURE(prompt.Show(MessageId{"Tests", "Surprise"}, PromptIcon::None), "nothing more was expected");
    // Preset to a value so that the empty result is known to come from the call.
    std::optional<std::string> chosen = "unchanged";
    EXPECT_NONFATAL_FAILURE(chosen = prompt.ChooseOpenFile({}), "unexpected open-file chooser");
    EXPECT_EQ(chosen, std::nullopt);
    // A text is logged even when nothing expected it.
    EXPECT_EQ(prompt.Log(), std::vector<std::string>{"Surprise"});
}

TEST(ScriptedPrompt, ChooserWithOtherFilterOrKindFailsTheTest)
{
    CScriptedPrompt prompt;
    prompt.ExpectSaveFile("/a.kpj", {.filter = "Project File (*.kpj)|*.kpj||", .defaultSuffix = {},
                                     .initialName = {}});
    FileChooserRequest request;
    request.filter = MessageId{"Tests", "All Files (*.*)|*.*||"};
    // The kind is right and only the filter differs; the next call has the right filter but the
    // wrong kind. Both leave the expectation in place for the last call.
    EXPECT_NONFATAL_FAILURE(prompt.ChooseSaveFile(request), "filter \"All Files (*.*)|*.*||\"");
    request.filter = MessageId{"Tests", "Project File (*.kpj)|*.kpj||"};
    EXPECT_NONFATAL_FAILURE(prompt.ChooseOpenFile(request), "expected save-file chooser");
    EXPECT_EQ(prompt.ChooseSaveFile(request), std::optional<std::string>("/a.kpj"));
}

TEST(ScriptedPrompt, LeftOverExpectationsFailAtVerifyAndAtDestruction)
{
    // Verify reports what is left and also empties the queue, hence Pending() is 0. The destructor
    // then has nothing to report, which matters because a second failure would break the macro's
    // rule of exactly one.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt prompt;
            prompt.ExpectMessage("Never shown", PromptIcon::Error);
            EXPECT_FALSE(prompt.Verify());
            EXPECT_EQ(prompt.Pending(), 0u);
        },
        "expected but never asked: message \"Never shown\"");
    // Verify is not called here, so the failure comes from the destructor. The prompt therefore
    // has to live and die inside the statement.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedPrompt prompt;
            prompt.ExpectOpenFile("/x");
        },
        "expected but never asked: open-file chooser");
}

TEST(ScriptedPrompt, DirectoryChooserIsScriptedInTurnWithTheRest)
{
    CScriptedPrompt prompt;
    prompt.ExpectDirectory("/home/me/primary");
    prompt.ExpectDirectory(std::nullopt);
    EXPECT_EQ(prompt.ChooseDirectory(MessageId{"Tests", "Select Directory"}, "/home/me"), std::optional<std::string>("/home/me/primary"));
    // The start directory is no part of the expectation; the prompt records the last one for the
    // test to compare.
    EXPECT_EQ(prompt.lastStart, "/home/me");
    EXPECT_EQ(prompt.ChooseDirectory(MessageId{"Tests", "Select Directory"}, "/tmp"), std::nullopt);
    EXPECT_EQ(prompt.Pending(), 0u);

    prompt.ExpectMessage("First", PromptIcon::Information);
    std::optional<std::string> chosen = "untouched";
    // The message is at the front of the queue, so a directory chooser is out of turn: it fails,
    // answers as if cancelled and leaves the message for the next call.
    EXPECT_NONFATAL_FAILURE(chosen = prompt.ChooseDirectory(MessageId{"Tests", "Select Directory"}, "/"),
                            "unexpected directory chooser; expected message \"First\"");
    EXPECT_EQ(chosen, std::nullopt);
    EXPECT_EQ(prompt.Show(MessageId{"Tests", "First"}, PromptIcon::Information), PromptAnswer::Ok);
}
