/*
 * Answers a program's questions from a queue that a test fills beforehand. The Expect calls append
 * to m_expected; Message and Choose compare the question asked with the front entry and remove it
 * only when it fits. A question that does not fit goes to Fail, which the derived class supplies,
 * and the entry at the front then holds back those behind it until a fitting question comes.
 * Describe words both the question asked and the one expected, so that a failure shows the two in
 * the same form.
 */
#include "tests/support/scriptedprompt.h"

namespace {

// The answer has to be one that the button set offers: a box with Ok alone can only give Ok, YesNo
// gives No, and the two sets with a Cancel button leave the switch for the return below.
PromptAnswer CancellingAnswer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
        break;
    }
    return PromptAnswer::Cancel;
}

// An unset check prints as (any) without quotes, which keeps it apart from a check for an empty
// string, printed as "".
std::string Quoted(const std::optional<std::string> &value)
{
    return value ? "\"" + *value + "\"" : std::string("(any)");
}

} // namespace

const char *PromptIconName(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return "None";
    case PromptIcon::Error: return "Error";
    case PromptIcon::Exclamation: return "Exclamation";
    case PromptIcon::Question: return "Question";
    case PromptIcon::Information: return "Information";
    }
    // Reached only with a value outside the enumerators.
    return "?";
}

const char *PromptButtonsName(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return "Ok";
    case PromptButtons::OkCancel: return "OkCancel";
    case PromptButtons::YesNo: return "YesNo";
    case PromptButtons::YesNoCancel: return "YesNoCancel";
    }
    return "?";
}

void CScriptedPromptBase::ExpectMessage(const std::string &text, PromptIcon icon, PromptButtons buttons,
                                        PromptAnswer answer)
{
    // The list follows the member order of Expectation, so a member added in the middle there
    // shifts the values here and in the other initialisers.
    m_expected.push_back({Kind::Message, text, icon, buttons, answer, std::nullopt, {}});
}

void CScriptedPromptBase::ExpectOpenFile(std::optional<std::string> answer, FileChooserCheck check)
{
    // Icon, buttons and answer are fillers, because Choose reads only the kind, the choice and the
    // check.
    m_expected.push_back({Kind::OpenFile, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok,
                          std::move(answer), std::move(check)});
}

void CScriptedPromptBase::ExpectSaveFile(std::optional<std::string> answer, FileChooserCheck check)
{
    m_expected.push_back({Kind::SaveFile, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok,
                          std::move(answer), std::move(check)});
}

void CScriptedPromptBase::ExpectDirectory(std::optional<std::string> answer)
{
    // The check stays empty: Choose gets no request for a directory and compares the kind alone. A
    // test can look at lastStart afterwards.
    m_expected.push_back(
        {Kind::Directory, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::move(answer), {}});
}

std::vector<std::string> CScriptedPromptBase::PendingDescriptions() const
{
    std::vector<std::string> left;
    for (const Expectation &expectation : m_expected)
        left.push_back(Describe(expectation));
    return left;
}

std::string CScriptedPromptBase::Describe(const Expectation &expectation)
{
    switch (expectation.kind) {
    case Kind::Message:
        return "message \"" + expectation.text + "\" (icon " + PromptIconName(expectation.icon) + ", buttons "
               + PromptButtonsName(expectation.buttons) + ")";
    case Kind::OpenFile:
    case Kind::SaveFile:
        return std::string(expectation.kind == Kind::OpenFile ? "open" : "save") + "-file chooser (filter "
               + Quoted(expectation.check.filter) + ", suffix " + Quoted(expectation.check.defaultSuffix)
               + ", name " + Quoted(expectation.check.initialName) + ")";
    case Kind::Directory:
        return "directory chooser";
    }
    return {};
}

PromptAnswer CScriptedPromptBase::Message(const std::string &text, PromptIcon icon, PromptButtons buttons)
{
    // Comes before the early returns, or an unexpected text would be missing from the log.
    m_log.push_back(text);
    // The answer here is a filler that Describe does not print.
    const Expectation asked{Kind::Message, text, icon, buttons, PromptAnswer::Ok, std::nullopt, {}};
    if (m_expected.empty()) {
        Fail("unexpected " + Describe(asked) + "; nothing more was expected");
        return CancellingAnswer(buttons);
    }
    const Expectation &next = m_expected.front();
    if (next.kind != Kind::Message || next.text != text || next.icon != icon || next.buttons != buttons) {
        Fail("unexpected " + Describe(asked) + "; expected " + Describe(next));
        return CancellingAnswer(buttons);
    }
    // Copied before pop_front, which destroys the entry that next refers to.
    const PromptAnswer answer = next.answer;
    m_expected.pop_front();
    return answer;
}

PromptAnswer CScriptedPromptBase::MessageWithTitle(const std::string &title, const std::string &text,
                                                  PromptIcon icon, PromptButtons buttons)
{
    // The title is kept but not compared, so a wrong one has to be caught by the test through
    // lastTitle.
    lastTitle = title;
    return Message(text, icon, buttons);
}

std::optional<std::string> CScriptedPromptBase::ChooseOpenFile(const FileChooserRequest &request)
{
    lastFilter = request.filter;
    // The request's fields are repeated as a check so that Describe can print them; the comparison
    // itself uses the request.
    return Choose({Kind::OpenFile, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::nullopt,
                   {request.filter, request.defaultSuffix, request.initialName}},
                  &request);
}

std::optional<std::string> CScriptedPromptBase::ChooseSaveFile(const FileChooserRequest &request)
{
    lastFilter = request.filter;
    return Choose({Kind::SaveFile, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::nullopt,
                   {request.filter, request.defaultSuffix, request.initialName}},
                  &request);
}

std::optional<std::string> CScriptedPromptBase::ChooseDirectory(const std::string &, const std::string &start)
{
    lastStart = start;
    return Choose({Kind::Directory, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::nullopt, {}},
                  nullptr);
}

std::optional<std::string> CScriptedPromptBase::Choose(const Expectation &asked, const FileChooserRequest *request)
{
    if (m_expected.empty()) {
        Fail("unexpected " + Describe(asked) + "; nothing more was expected");
        return std::nullopt;
    }
    const Expectation &next = m_expected.front();
    // An unset wish accepts anything, while an empty string accepts only an empty string.
    auto fits = [](const std::optional<std::string> &want, const std::string &got) { return !want || *want == got; };
    // The null test must precede the field checks, since a directory question brings no request to
    // read.
    const bool fitting = next.kind == asked.kind
                         && (request == nullptr
                             || (fits(next.check.filter, request->filter)
                                 && fits(next.check.defaultSuffix, request->defaultSuffix)
                                 && fits(next.check.initialName, request->initialName)));
    if (!fitting) {
        Fail("unexpected " + Describe(asked) + "; expected " + Describe(next));
        return std::nullopt;
    }
    // A queued Cancel is also std::nullopt, so the caller cannot tell it from a mismatch; only the
    // call of Fail and the entry left in the queue differ.
    std::optional<std::string> answer = next.choice;
    m_expected.pop_front();
    return answer;
}
