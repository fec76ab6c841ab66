#pragma once
// The document's ask-the-user service: everything goes on to the program's prompt, and the
// text of the last error shown is kept, so that a caller who is not a person (an automation
// client) can be told why a step failed.

#include <string>

#include "framework/core/iuserprompt.h"

class CNotingPrompt : public IUserPrompt {
public:
    explicit CNotingPrompt(IUserPrompt &prompt) : m_prompt(prompt) {}

    PromptAnswer Message(const std::string &text, PromptIcon icon,
                         PromptButtons buttons = PromptButtons::Ok) override
    {
        if (icon == PromptIcon::Error)
            m_strLastError = text;
        return m_prompt.Message(text, icon, buttons);
    }
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override
    {
        return m_prompt.ChooseOpenFile(request);
    }
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override
    {
        return m_prompt.ChooseSaveFile(request);
    }

    const std::string &LastError() const { return m_strLastError; }
    void ForgetLastError() { m_strLastError.clear(); }

private:
    IUserPrompt &m_prompt;
    std::string m_strLastError;
};

// Held ahead of the document's base class, which is given the noting prompt.
struct CNotingPromptHolder {
    explicit CNotingPromptHolder(IUserPrompt &prompt) : m_notingPrompt(prompt) {}
    CNotingPrompt m_notingPrompt;
};
