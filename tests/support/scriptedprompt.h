#pragma once
// The ask-the-user and directory-chooser double for tests: a test queues what it expects to
// be asked, in order, with the answers to give. Every call checks the next expectation; a
// message expected by its identity must come with that identity and those arguments, one
// expected by its text must read so in English; a different message, icon, button set or kind of question, or a call with nothing expected, is
// reported as a failure and answered as the user who cancels would (Cancel, No, or no
// choice), leaving the expectation in place. How a failure is reported is the test
// framework's: CScriptedPrompt (GoogleTest) and CQtScriptedPrompt (QtTest) are the adapters.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/idirectorychooser.h"
#include "framework/core/iuserprompt.h"

// What a file chooser must have been asked; an empty field is not checked.
struct FileChooserCheck {
    std::optional<std::string> filter;
    std::optional<std::string> defaultSuffix;
    std::optional<std::string> initialName;
};

class CScriptedPromptBase : public IUserPrompt, public IDirectoryChooser {
public:
    void ExpectMessage(const std::string &text, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok,
                       PromptAnswer answer = PromptAnswer::Ok);
    void ExpectMessage(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok,
                       PromptAnswer answer = PromptAnswer::Ok);
    // answer: the chosen file or directory, or std::nullopt for Cancel.
    void ExpectOpenFile(std::optional<std::string> answer, FileChooserCheck check = {});
    void ExpectSaveFile(std::optional<std::string> answer, FileChooserCheck check = {});
    void ExpectDirectory(std::optional<std::string> answer);

    size_t Pending() const { return m_expected.size(); }
    // The expectations not yet met, described for failure output.
    std::vector<std::string> PendingDescriptions() const;
    // Every message text shown, in order, expected or not.
    const std::vector<std::string> &Log() const { return m_log; }

    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) override;
    // Checked as Show; the title goes to lastTitle.
    PromptAnswer ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                               PromptButtons buttons = PromptButtons::Ok) override;
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseDirectory(const MessageId &title, const std::string &start) override;

    // What the last file chooser was asked to filter, and where the last directory chooser
    // started.
    std::string lastFilter;
    std::string lastStart;
    // The title of the last message shown with one.
    std::string lastTitle;

protected:
    // One mismatch, in words.
    virtual void Fail(const std::string &text) = 0;
    // Forgets the expectations not yet met.
    void ClearExpectations() { m_expected.clear(); }

private:
    enum class Kind { Message, OpenFile, SaveFile, Directory };
    struct Expectation {
        Kind kind;
        std::string text; // the English text
        std::optional<UserMessage> message; // set when expected or raised by identity
        PromptIcon icon = PromptIcon::None;
        PromptButtons buttons = PromptButtons::Ok;
        PromptAnswer answer = PromptAnswer::Ok;
        std::optional<std::string> choice;
        FileChooserCheck check;
    };

    PromptAnswer Check(const Expectation &asked);
    static bool Fits(const Expectation &expected, const Expectation &asked);
    std::optional<std::string> Choose(const Expectation &asked, const FileChooserRequest *request);
    static std::string Describe(const Expectation &expectation);

    std::deque<Expectation> m_expected;
    std::vector<std::string> m_log;
};

// Names for failure output.
const char *PromptIconName(PromptIcon icon);
const char *PromptButtonsName(PromptButtons buttons);
