/*
 * Stands in for a user at the terminal: what a dialog would show becomes a prefixed line on the
 * error stream, and the answer is worked out from the command's settings. Show sends plain
 * messages to Tell and tries its questions in turn against m_bCreatePrimary and m_answerer,
 * leaving the rest to Unanswerable. The shared m_bFailed is set but not cleared here, so Failed()
 * still reports an early error after later messages succeed.
 */
#include "tools/quondelctl/ctlprompt.h"

#include "project/projectmessages.h"

void CCtlPrompt::Say(const char *kind, const std::string &text)
{
    std::fprintf(m_pErr, "%s: %s%s\n", m_strPrefix.c_str(), kind, text.c_str());
    // Flushed at once, since m_pErr may be a buffered stream and its lines would otherwise lag
    // behind other output.
    std::fflush(m_pErr);
}

namespace {

// Whether one of the message's arguments is a path (its reason's words included).
bool NamesAPath(const UserMessage &message)
{
    // A slash is the whole test: "plotvane.ini" alone counts as no path, so Tell adds the context
    // to it.
    for (const std::string &argument : message.Args())
        if (argument.find('/') != std::string::npos)
            return true;
    return false;
}

} // namespace

PromptAnswer CCtlPrompt::Tell(const UserMessage &message, PromptIcon icon)
{
    // The model reports refusals with the error or exclamation icon, and the editor's
    // refusals with none; all of them end the command unsuccessfully.
    const bool failure = icon != PromptIcon::Information;
    m_bFailed = m_bFailed || failure;
    std::string where;
    if (failure && m_context && !NamesAPath(message))
        where = " (" + m_context() + ")";
    Say(failure ? "error: " : "", message.English() + where);
    return PromptAnswer::Ok;
}

PromptAnswer CCtlPrompt::Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons)
{
    const std::string text = message.English();
    if (buttons == PromptButtons::Ok)
        return Tell(message, icon);
    // An Ok/Cancel form has no Yes or No to return, so it falls through to Unanswerable and gets
    // Cancel.
    if (message.Is(kCreatePrimaryQuestion) && buttons != PromptButtons::OkCancel) {
        Say("", text + (m_bCreatePrimary ? " Yes (--create-primary)"
                                         : " No (going on without it; --create-primary creates it)"));
        return m_bCreatePrimary ? PromptAnswer::Yes : PromptAnswer::No;
    }
    if (m_answerer && buttons == PromptButtons::YesNo) {
        if (const std::optional<Answer> known = m_answerer(message)) {
            Say("", text + (known->answer == PromptAnswer::Yes ? " Yes" : " No") + " (" + known->why + ")");
            return known->answer;
        }
    }
    return Unanswerable(text, buttons);
}

PromptAnswer CCtlPrompt::Unanswerable(const std::string &text, PromptButtons buttons)
{
    m_bFailed = true;
    Say("error: cannot answer the question: ", text);
    // The declining answer must be one the buttons offer.
    return buttons == PromptButtons::YesNo ? PromptAnswer::No : PromptAnswer::Cancel;
}

std::optional<std::string> CCtlPrompt::ChooseOpenFile(const FileChooserRequest &)
{
    m_bFailed = true;
    Say("error: ", "a file would have to be chosen; name it on the command line");
    return std::nullopt;
}

std::optional<std::string> CCtlPrompt::ChooseSaveFile(const FileChooserRequest &)
{
    return ChooseOpenFile({});
}
