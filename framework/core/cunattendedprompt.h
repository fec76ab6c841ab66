#pragma once
// Asking the user only when someone is there to answer.
//
// CPromptRouter is the prompt the program hands to its document and views: it passes every
// question to the interactive prompt, except while a CUnattendedScope is open on it. Then
// the questions go to that scope's CUnattendedPrompt, which shows nothing: it keeps each
// message for the caller (an automation client, which gets them as its answer, and the
// status bar), gives every question the answer that changes nothing (No, or Cancel where
// offered: nothing is created, cleared or replaced for a caller who cannot be asked), and
// chooses no file.

#include <optional>
#include <string>
#include <vector>

#include "framework/core/iuserprompt.h"

class CUnattendedPrompt : public IUserPrompt {
public:
    struct Record {
        std::string text;
        PromptIcon icon = PromptIcon::None;
        bool question = false; // answered here with the cautious answer
        std::optional<UserMessage> message; // the message itself, when it was raised by identity
    };

    // The answer given to a question nobody can see: the one that leaves things as they are.
    static PromptAnswer CautiousAnswer(PromptButtons buttons);
    // Kept in place of a file chooser's answer.
    static constexpr MessageId kNoFileChooser{
        "Framework", QT_TRANSLATE_NOOP("Framework", "No file name was given, and no file chooser is shown to an automation client.")};

    // Kept in English, with the identity.
    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) override;
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override;

    const std::vector<Record> &Records() const { return m_records; }
    // The first message with the error icon, else the first question, else the first of
    // any kind; empty when nothing was said.
    std::string FirstFailure() const;
    // The same record; nullptr when nothing was said.
    const Record *FirstFailureRecord() const;
    // Something failed: an error message, or a question that had to be declined.
    bool HasFailure() const;

private:
    std::vector<Record> m_records;
};

class CPromptRouter : public IUserPrompt {
public:
    explicit CPromptRouter(IUserPrompt &interactive) : m_interactive(interactive) {}

    bool Unattended() const { return m_pUnattended != nullptr; }

    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) override;
    PromptAnswer ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                               PromptButtons buttons = PromptButtons::Ok) override;
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override;

private:
    friend class CUnattendedScope;
    friend class CShownMessagesScope;
    IUserPrompt &Current() const { return m_pUnattended ? *m_pUnattended : m_interactive; }

    IUserPrompt &m_interactive;
    CUnattendedPrompt *m_pUnattended = nullptr;
    std::vector<CUnattendedPrompt::Record> *m_pShown = nullptr; // a CShownMessagesScope's
};

// For its lifetime the messages the router passes to the user are also kept (a hand-over
// shows an open's failure in the window and answers the start that asked with it).
// Questions are still asked; messages kept by an unattended scope inside it are not seen.
class CShownMessagesScope {
public:
    explicit CShownMessagesScope(CPromptRouter &router);
    ~CShownMessagesScope();
    CShownMessagesScope(const CShownMessagesScope &) = delete;
    CShownMessagesScope &operator=(const CShownMessagesScope &) = delete;

    // The first error message shown, else "".
    std::string FirstError() const;

private:
    CPromptRouter &m_router;
    std::vector<CUnattendedPrompt::Record> *m_pPrevious;
    std::vector<CUnattendedPrompt::Record> m_shown;
};

// For its lifetime nobody is asked through the router: scopes nest, the innermost keeps the
// messages.
class CUnattendedScope {
public:
    explicit CUnattendedScope(CPromptRouter &router);
    ~CUnattendedScope();
    CUnattendedScope(const CUnattendedScope &) = delete;
    CUnattendedScope &operator=(const CUnattendedScope &) = delete;

    const CUnattendedPrompt &Prompt() const { return m_prompt; }

private:
    CPromptRouter &m_router;
    CUnattendedPrompt *m_pPrevious;
    CUnattendedPrompt m_prompt;
};
