#pragma once
// The ask-the-user double for tests: a test queues what it expects to be asked, in order,
// with the answers to give. Every call checks the next expectation; a different text, icon,
// button set or kind of question, or a call with nothing expected, is a test failure and is
// answered as the user who cancels would (Cancel, No, or no file). Expectations left over
// fail the test when the prompt is verified or destroyed.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/iuserprompt.h"

// What a file chooser must have been asked; an empty field is not checked.
struct FileChooserCheck {
    std::optional<std::string> filter;
    std::optional<std::string> defaultSuffix;
    std::optional<std::string> initialName;
};

class CScriptedPrompt : public IUserPrompt {
public:
    CScriptedPrompt() = default;
    ~CScriptedPrompt() override;
    CScriptedPrompt(const CScriptedPrompt &) = delete;
    CScriptedPrompt &operator=(const CScriptedPrompt &) = delete;

    void ExpectMessage(const std::string &text, PromptIcon icon,
                       PromptButtons buttons = PromptButtons::Ok,
                       PromptAnswer answer = PromptAnswer::Ok);
    // answer: the chosen file, or std::nullopt for Cancel.
    void ExpectOpenFile(std::optional<std::string> answer, FileChooserCheck check = {});
    void ExpectSaveFile(std::optional<std::string> answer, FileChooserCheck check = {});

    // Fails the test for every expectation not yet met and forgets them; true when none.
    bool Verify();
    size_t Pending() const { return m_expected.size(); }

    // Every message text shown, in order, expected or not.
    const std::vector<std::string> &Log() const { return m_log; }

    PromptAnswer Message(const std::string &text, PromptIcon icon,
                         PromptButtons buttons = PromptButtons::Ok) override;
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override;

private:
    enum class Kind { Message, OpenFile, SaveFile };
    struct Expectation {
        Kind kind;
        std::string text;
        PromptIcon icon = PromptIcon::None;
        PromptButtons buttons = PromptButtons::Ok;
        PromptAnswer answer = PromptAnswer::Ok;
        std::optional<std::string> file;
        FileChooserCheck check;
    };

    std::optional<std::string> ChooseFile(Kind kind, const FileChooserRequest &request);
    static std::string Describe(const Expectation &expectation);

    std::deque<Expectation> m_expected;
    std::vector<std::string> m_log;
};

// Names for failure output.
const char *PromptIconName(PromptIcon icon);
const char *PromptButtonsName(PromptButtons buttons);
