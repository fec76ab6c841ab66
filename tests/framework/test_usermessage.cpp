// A message raised by identity keeps its identity and arguments on the way to the prompt
// that answers, and reads in English, filled in, where a text is kept.
#include <gtest/gtest.h>

#include "framework/core/cunattendedprompt.h"
#include "framework/core/usermessage.h"
#include "tests/support/cscriptedprompt.h"

namespace {

constexpr MessageId kCopyQuestion{"Tests", QT_TRANSLATE_NOOP("Tests", "Copy %s to %s?")};
constexpr MessageId kOtherQuestion{"Tests", QT_TRANSLATE_NOOP("Tests", "Move %s to %s?")};

// Keeps its mismatches instead of failing the test.
class CQuietScriptedPrompt : public CScriptedPromptBase {
public:
    const std::vector<std::string> &Failures() const { return m_failures; }

protected:
    void Fail(const std::string &text) override { m_failures.push_back(text); }

private:
    std::vector<std::string> m_failures;
};

} // namespace

TEST(UserMessage, ReadsInEnglishWithItsArgumentsFilledInLeftmostFirst)
{
    EXPECT_EQ(UserMessage(kCopyQuestion, {"/a", "/b"}).English(), "Copy /a to /b?");
    EXPECT_EQ(UserMessage(kCopyQuestion).English(), "Copy %s to %s?");
    EXPECT_EQ(UserMessage(kCopyQuestion, {"%s", "/b"}).English(), "Copy %s to /b?");
}

TEST(UserMessage, IsKnownByItsIdentityNotByTheArguments)
{
    const UserMessage message(kCopyQuestion, {"/a", "/b"});
    EXPECT_TRUE(message.Is(kCopyQuestion));
    EXPECT_FALSE(message.Is(kOtherQuestion));
    // The same source in another context is another message.
    EXPECT_FALSE(message.Is(MessageId{"Other", "Copy %s to %s?"}));
}

TEST(UserMessage, TheRouterPassesTheIdentityToTheUnattendedPrompt)
{
    CScriptedPrompt interactive;
    CPromptRouter router(interactive);
    const CUnattendedScope scope(router);
    EXPECT_EQ(router.Show(UserMessage(kCopyQuestion, {"/a", "/b"}), PromptIcon::Question, PromptButtons::YesNo),
              PromptAnswer::No);
    ASSERT_EQ(scope.Prompt().Records().size(), 1u);
    EXPECT_EQ(scope.Prompt().Records()[0].text, "Copy /a to /b?");
    ASSERT_TRUE(scope.Prompt().Records()[0].message.has_value());
    EXPECT_TRUE(scope.Prompt().Records()[0].message->Is(kCopyQuestion));
    EXPECT_FALSE(scope.Prompt().Records()[0].message->Is(kOtherQuestion));
    EXPECT_TRUE(interactive.Verify());
}

TEST(UserMessage, TheRouterPassesTheIdentityToTheInteractivePrompt)
{
    CScriptedPrompt interactive;
    CPromptRouter router(interactive);
    interactive.ExpectMessage(UserMessage(kCopyQuestion, {"/a", "/b"}), PromptIcon::Question, PromptButtons::YesNo,
                              PromptAnswer::Yes);
    EXPECT_EQ(router.Show(UserMessage(kCopyQuestion, {"/a", "/b"}), PromptIcon::Question, PromptButtons::YesNo),
              PromptAnswer::Yes);
    EXPECT_TRUE(interactive.Verify());
}

// The scripted prompt itself: an expectation by identity is not met by the same wording
// raised by another identity, nor by other arguments; one by text is met by the identity's
// English rendering, which keeps the tests that check the English text working.
TEST(UserMessage, TheScriptedPromptExpectsByIdentityOrByEnglishText)
{
    struct Case {
        const char *name;
        bool expectById;
        bool raiseById;
        std::vector<std::string> raisedArgs;
        bool met;
    };
    const Case cases[] = {
        {"identity, same arguments", true, true, {"/a", "/b"}, true},
        {"identity, other arguments", true, true, {"/a", "/c"}, false},
        {"identity expected, same words raised by another", true, false, {"/a", "/b"}, false},
        {"text expected, identity raised", false, true, {"/a", "/b"}, true},
        {"text expected, other arguments", false, true, {"/b", "/a"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CQuietScriptedPrompt prompt;
        if (c.expectById)
            prompt.ExpectMessage(UserMessage(kCopyQuestion, {"/a", "/b"}), PromptIcon::Question,
                                 PromptButtons::YesNo, PromptAnswer::Yes);
        else
            prompt.ExpectMessage("Copy /a to /b?", PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::Yes);
        const UserMessage raised(kCopyQuestion, c.raisedArgs);
        const PromptAnswer answer = c.raiseById
                                        ? prompt.Show(raised, PromptIcon::Question, PromptButtons::YesNo)
                                        : prompt.Show(MessageId{"Tests", "Copy /a to /b?"}, PromptIcon::Question,
                                                      PromptButtons::YesNo);
        EXPECT_EQ(answer, c.met ? PromptAnswer::Yes : PromptAnswer::No);
        EXPECT_EQ(prompt.Failures().empty(), c.met);
    }
}
