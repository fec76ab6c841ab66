#pragma once
// The ask-the-user service of quondelctl: no one is asked. Messages go to standard error in
// English; the one question a command may meet, whether to create a missing primary
// directory (kCreatePrimaryQuestion), is answered by --create-primary (Yes) or its absence
// (No), and a command may answer the questions of its own (the migration's). Questions are
// known by their identity, never by their wording. Any other question, or a file chooser,
// cannot be answered and counts as a failure.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "framework/core/iuserprompt.h"

class CCtlPrompt : public IUserPrompt {
public:
    // prefix starts every line written, e.g. "quondelctl add".
    CCtlPrompt(std::string prefix, bool createPrimary, std::FILE *err = stderr)
        : m_strPrefix(std::move(prefix)), m_bCreatePrimary(createPrimary), m_pErr(err)
    {
    }

    PromptAnswer Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) override;
    std::optional<std::string> ChooseOpenFile(const FileChooserRequest &request) override;
    std::optional<std::string> ChooseSaveFile(const FileChooserRequest &request) override;

    // Where the command works ("project /p/a.kpj, primary directory /p/a"), added to an
    // error that names no path itself, such as "Unable to read plotvane.ini".
    void SetContext(std::function<std::string()> context) { m_context = std::move(context); }

    // Answers the Yes/No questions a command knows how to answer (the migration's): the
    // answer and the words that say why, or nothing for a question it does not know.
    struct Answer {
        PromptAnswer answer;
        std::string why;
    };
    using QuestionAnswerer = std::function<std::optional<Answer>(const UserMessage &question)>;
    void SetQuestionAnswerer(QuestionAnswerer answerer) { m_answerer = std::move(answerer); }

    // An error was shown or a question could not be answered.
    bool Failed() const { return m_bFailed; }

private:
    void Say(const char *kind, const std::string &text);
    PromptAnswer Unanswerable(const std::string &text, PromptButtons buttons);
    // A message without a question: written out, and a failure unless it only informs.
    PromptAnswer Tell(const UserMessage &message, PromptIcon icon);

    std::string m_strPrefix;
    bool m_bCreatePrimary;
    std::FILE *m_pErr;
    bool m_bFailed = false;
    std::function<std::string()> m_context;
    QuestionAnswerer m_answerer;
};
