/*
 * Exercises two building blocks of the command line tool without starting it: the quoting of JSON
 * strings, and the prompt object that stands in for dialogs. Each prompt test hands the object a
 * temporary file in place of standard error, shows it one or more messages, and checks the answer
 * and whether the prompt counts as failed. Drain() then reads the text back and closes the file,
 * so it has to be the last step that uses the file. What the cases establish together is that one
 * known question gets an answer from a flag, while the other questions tried fail.
 */
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "project/projectmessages.h"
#include "tools/quondelctl/ctlprompt.h"
#include "tools/quondelctl/json.h"

using namespace std::string_literals;

namespace {

std::string Drain(std::FILE *file)
{
    // A stream that was written to must be repositioned before it can be read. This also brings
    // the reading back to the first byte.
    std::rewind(file);
    std::string text;
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

} // namespace

TEST(CtlJson, StringsAreEscapedAndAlwaysValidUtf8)
{
    struct Case {
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"/plain/path", "\"/plain/path\""},
        {"q\"b\\s", "\"q\\\"b\\\\s\""},
        {"a\nb\tc\x01\x7f", "\"a\\u000ab\\u0009c\\u0001\\u007f\""},
        {"\0"s, "\"\\u0000\""},
        {"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80", "\"\xc3\xa4 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"\xff", "\"\xef\xbf\xbd\""},
        // Overlong forms, a UTF-16 surrogate, a code past U+10FFFF, a cut-off sequence.
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xe0\x80\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"x\xe2\x82", "\"x\xef\xbf\xbd\xef\xbf\xbd\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JsonString(c.bytes), c.json);
}

TEST(CtlPrompt, CreateQuestionIsAnsweredByTheFlag)
{
    const std::string question = "Primary directory '/p' does not exist, create it?";
    for (bool create : {true, false}) {
        std::FILE *err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        CCtlPrompt prompt("quondelctl new", create, err);
        EXPECT_EQ(prompt.Show(UserMessage(kCreatePrimaryQuestion, {"/p"}), PromptIcon::Question,
                              PromptButtons::YesNoCancel),
                  create ? PromptAnswer::Yes : PromptAnswer::No);
        // Declining the question is a regular answer, so the prompt does not count as failed even
        // when the flag says no.
        EXPECT_FALSE(prompt.Failed());
        const std::string said = Drain(err);
        // The message repeats the question and adds the answer given, so a user can see what was
        // decided without being asked.
        EXPECT_EQ(said.rfind("quondelctl new: " + question + (create ? " Yes" : " No"), 0), 0u) << said;
    }
}

// The question is known by its identity: the same words from elsewhere, or another question
// with the same arguments, are not answered.
TEST(CtlPrompt, OnlyTheCreateQuestionItselfIsAnswered)
{
    constexpr MessageId kLookalike{
        "Tests", QT_TRANSLATE_NOOP("Tests", "Primary directory '%s' does not exist, create it?")};
    struct Case {
        const char *name;
        // A function for each case, because the cases differ in how the message is built and in
        // the buttons, not just in a value.
        std::function<PromptAnswer(CCtlPrompt &)> ask;
    };
    const Case cases[] = {
        {"the wording filled in, in another context",
         [](CCtlPrompt &prompt) {
             return prompt.Show(MessageId{"Tests", "Primary directory '/p' does not exist, create it?"},
                                PromptIcon::Question, PromptButtons::YesNoCancel);
         }},
        {"the wording in another context",
         [&](CCtlPrompt &prompt) {
             return prompt.Show(UserMessage(kLookalike, {"/p"}), PromptIcon::Question, PromptButtons::YesNoCancel);
         }},
        {"another question",
         [](CCtlPrompt &prompt) {
             // Has the same first argument as the question that is answered, so a prompt that went
             // by the arguments would be caught.
             return prompt.Show(UserMessage(kMigrationQuestion, {"/p", "/p/p.kpj"}), PromptIcon::Question,
                                PromptButtons::YesNo);
         }},
    };
    for (const Case &c : cases) {
        std::FILE *err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        // The flag is true on purpose: with false a refusal would prove nothing, as even the real
        // question would not get a Yes.
        CCtlPrompt prompt("quondelctl new", true, err);
        EXPECT_NE(c.ask(prompt), PromptAnswer::Yes) << c.name;
        EXPECT_TRUE(prompt.Failed()) << c.name;
        EXPECT_NE(Drain(err).find("cannot answer the question"), std::string::npos) << c.name;
    }
}

TEST(CtlPrompt, MessagesGoToStandardErrorAndErrorsCountAsFailure)
{
    struct Case {
        PromptIcon icon;
        PromptButtons buttons;
        std::string text;
        PromptAnswer answer;
        bool failed;
        std::string said;
    };
    // An unknown question gets the most cautious answer its buttons offer, No or Cancel, and
    // counts as failed. A message without an icon is treated like an error; of these rows only the
    // one for information leaves the prompt unfailed.
    const Case cases[] = {
        {PromptIcon::Error, PromptButtons::Ok, "Unable to read plotvane.ini", PromptAnswer::Ok, true,
         "quondelctl x: error: Unable to read plotvane.ini\n"},
        {PromptIcon::None, PromptButtons::Ok, "Unable to change the project in Plotvane.", PromptAnswer::Ok, true,
         "quondelctl x: error: Unable to change the project in Plotvane.\n"},
        {PromptIcon::Information, PromptButtons::Ok, "Done", PromptAnswer::Ok, false, "quondelctl x: Done\n"},
        {PromptIcon::Question, PromptButtons::YesNo, "Clear all libraries?", PromptAnswer::No, true,
         "quondelctl x: error: cannot answer the question: Clear all libraries?\n"},
        {PromptIcon::Question, PromptButtons::YesNoCancel, "Something else?", PromptAnswer::Cancel, true,
         "quondelctl x: error: cannot answer the question: Something else?\n"},
    };
    for (const Case &c : cases) {
        std::FILE *err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        CCtlPrompt prompt("quondelctl x", true, err);
        EXPECT_EQ(prompt.Show(MessageId{"Tests", c.text.c_str()}, c.icon, c.buttons), c.answer) << c.text;
        EXPECT_EQ(prompt.Failed(), c.failed) << c.text;
        EXPECT_EQ(Drain(err), c.said);
    }
}

TEST(CtlPrompt, FileChooserCannotBeAnswered)
{
    std::FILE *err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    CCtlPrompt prompt("quondelctl x", false, err);
    // No name can be asked for on a command line, so the result is empty, as if none had been
    // chosen, and the prompt counts as failed to keep the command from passing as successful.
    EXPECT_EQ(prompt.ChooseSaveFile({}), std::nullopt);
    EXPECT_TRUE(prompt.Failed());
    EXPECT_NE(Drain(err).find("name it on the command line"), std::string::npos);
}

TEST(CtlPrompt, ErrorWithoutAPathSaysWhereTheCommandWorks)
{
    std::FILE *err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    CCtlPrompt prompt("quondelctl activate", false, err);
    // Given as a function, so the text can be produced when a message needs it.
    prompt.SetContext([] { return std::string("project /p/a.kpj, primary directory /p/a"); });
    prompt.Show(MessageId{"Tests", "Unable to read plotvane.ini"}, PromptIcon::Error);
    // The path comes in as an argument, so the message already says where the trouble is and gets
    // no context in brackets.
    prompt.Show(UserMessage(MessageId{"Tests", "The project file %s is empty"}, {"/p/a.kpj"}), PromptIcon::Error);
    // A path in the fixed words is no path of the message's.
    prompt.Show(MessageId{"Tests", "You cannot add/change a library with an empty path"}, PromptIcon::Error);
    // Read once after all three messages, which also checks their order and that each one ends its
    // own line.
    EXPECT_EQ(Drain(err), "quondelctl activate: error: Unable to read plotvane.ini (project /p/a.kpj, primary "
                          "directory /p/a)\nquondelctl activate: error: The project file /p/a.kpj is empty\n"
                          "quondelctl activate: error: You cannot add/change a library with an empty path (project "
                          "/p/a.kpj, primary directory /p/a)\n");
}
