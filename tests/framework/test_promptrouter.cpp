// The prompt router passes each kind of message on to the prompt that is answering now,
// the title of a titled message included.
#include <gtest/gtest.h>

#include "framework/core/cunattendedprompt.h"
#include "tests/support/cscriptedprompt.h"

TEST(PromptRouter, ATitledMessageReachesTheInteractivePromptWithItsTitle)
{
    CScriptedPrompt interactive;
    CPromptRouter router(interactive);
    // The expectation covers the message and its icon but not the title, which is why lastTitle is
    // checked separately below.
    interactive.ExpectMessage("Permission denied", PromptIcon::Information);
    EXPECT_EQ(router.ShowWithTitle(MessageId{"Tests", "Expanding Path"}, MessageId{"Tests", "Permission denied"},
                                   PromptIcon::Information),
              PromptAnswer::Ok);
    EXPECT_EQ(interactive.lastTitle, "Expanding Path");
    EXPECT_TRUE(interactive.Verify());
}

TEST(PromptRouter, ATitledMessageWhileUnattendedIsKeptAndNotShown)
{
    CScriptedPrompt interactive;
    CPromptRouter router(interactive);
    // While this scope lives, the router asks the unattended prompt instead, which answers No to
    // this Yes/No question and records it.
    const CUnattendedScope scope(router);
    EXPECT_EQ(router.ShowWithTitle(MessageId{"Tests", "Expanding Path"}, MessageId{"Tests", "Overwrite?"},
                                   PromptIcon::Question, PromptButtons::YesNo),
              PromptAnswer::No);
    ASSERT_EQ(scope.Prompt().Records().size(), 1u);
    EXPECT_EQ(scope.Prompt().Records()[0].text, "Overwrite?");
    // Still empty, because the message never got to the interactive prompt, which was given no
    // expectation for it either.
    EXPECT_TRUE(interactive.lastTitle.empty());
}
