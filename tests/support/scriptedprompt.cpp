/*
 * Plays the user from a queue: the Expect methods append records, and each call is turned into a
 * record of the same type and held against the front one. Messages go from Show through Check and
 * Fits, choosers through Choose. A match removes the front record and hands back its stored
 * answer. A mismatch goes to Fail and leaves the queue alone, so later calls meet the same record
 * again.
 */
#include "tests/support/scriptedprompt.h"

namespace {

// Gives the answer that declines, chosen from the buttons the prompt offers: a YesNo prompt has no
// Cancel, so it gets No, and a lone Ok leaves only Ok.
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

std::string Quoted(const std::optional<std::string> &value)
{
    // Keeps an unchecked field apart from one that must be empty: no value prints (any), an empty
    // string prints a pair of quotes.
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
    // Reached only by a value outside the cases above; the switch has no default.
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
    // The empty message field is what makes Fits compare by text.
    m_expected.push_back({Kind::Message, text, std::nullopt, icon, buttons, answer, std::nullopt, {}});
}

void CScriptedPromptBase::ExpectMessage(const UserMessage &message, PromptIcon icon, PromptButtons buttons,
                                        PromptAnswer answer)
{
    // The English text serves Describe, while Fits compares the message itself by identity and
    // arguments.
    m_expected.push_back({Kind::Message, message.English(), message, icon, buttons, answer, std::nullopt, {}});
}

void CScriptedPromptBase::ExpectOpenFile(std::optional<std::string> answer, FileChooserCheck check)
{
    // Icon, buttons and PromptAnswer are fillers in a chooser record: Choose reads only the kind,
    // the choice and the check.
    m_expected.push_back({Kind::OpenFile, {}, std::nullopt, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok,
                          std::move(answer), std::move(check)});
}

void CScriptedPromptBase::ExpectSaveFile(std::optional<std::string> answer, FileChooserCheck check)
{
    m_expected.push_back({Kind::SaveFile, {}, std::nullopt, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok,
                          std::move(answer), std::move(check)});
}

void CScriptedPromptBase::ExpectDirectory(std::optional<std::string> answer)
{
    // The check stays empty because a directory request is matched by kind alone.
    m_expected.push_back(
        {Kind::Directory, {}, std::nullopt, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::move(answer), {}});
}

// Lists from the next expectation to the last and leaves the queue as it is.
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
        // The context of the identity is added only when the record holds a message, so an
        // expectation by text shows none.
        return "message \"" + expectation.text + "\""
               + (expectation.message ? std::string(" [") + expectation.message->Id().context + "]" : std::string())
               + " (icon " + PromptIconName(expectation.icon) + ", buttons "
               + PromptButtonsName(expectation.buttons) + ")";
    case Kind::OpenFile:
    case Kind::SaveFile:
        // In an expectation an unset field reads (any); a record made from a call carries the
        // requested values, so both halves of a failure text can be compared field by field.
        return std::string(expectation.kind == Kind::OpenFile ? "open" : "save") + "-file chooser (filter "
               + Quoted(expectation.check.filter) + ", suffix " + Quoted(expectation.check.defaultSuffix)
               + ", name " + Quoted(expectation.check.initialName) + ")";
    case Kind::Directory:
        return "directory chooser";
    }
    return {};
}

PromptAnswer CScriptedPromptBase::Show(const UserMessage &message, PromptIcon icon, PromptButtons buttons)
{
    m_log.push_back(message.English());
    // The Ok answer here is a filler; the result comes from the queued record or from
    // CancellingAnswer.
    return Check({Kind::Message, message.English(), message, icon, buttons, PromptAnswer::Ok, std::nullopt, {}});
}

PromptAnswer CScriptedPromptBase::ShowWithTitle(const UserMessage &title, const UserMessage &message, PromptIcon icon,
                                               PromptButtons buttons)
{
    // The title is only recorded, neither matched nor logged, so a test that cares must read
    // lastTitle afterwards.
    lastTitle = title.English();
    return Show(message, icon, buttons);
}

// An expectation by identity is met by that identity with those arguments only; one by
// text by any message that reads so in English.
bool CScriptedPromptBase::Fits(const Expectation &expected, const Expectation &asked)
{
    // The kind of asked needs no test, since Check is called only from Show, which passes a
    // message.
    if (expected.kind != Kind::Message || expected.icon != asked.icon || expected.buttons != asked.buttons)
        return false;
    if (!expected.message)
        return expected.text == asked.text;
    return asked.message && asked.message->Is(expected.message->Id())
           && asked.message->Args() == expected.message->Args();
}

PromptAnswer CScriptedPromptBase::Check(const Expectation &asked)
{
    if (m_expected.empty()) {
        Fail("unexpected " + Describe(asked) + "; nothing more was expected");
        return CancellingAnswer(asked.buttons);
    }
    const Expectation &next = m_expected.front();
    if (!Fits(next, asked)) {
        Fail("unexpected " + Describe(asked) + "; expected " + Describe(next));
        return CancellingAnswer(asked.buttons);
    }
    // Copied first, because next refers into the queue and pop_front destroys it.
    const PromptAnswer answer = next.answer;
    m_expected.pop_front();
    return answer;
}

std::optional<std::string> CScriptedPromptBase::ChooseOpenFile(const FileChooserRequest &request)
{
    // Recorded before matching, so it changes on a mismatch too. A request without a filter counts
    // as an empty text, which an expected filter of "" therefore meets.
    lastFilter = request.filter ? request.filter->text : "";
    return Choose({Kind::OpenFile, {}, std::nullopt, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::nullopt,
                   {lastFilter, request.defaultSuffix, request.initialName}},
                  &request);
}

std::optional<std::string> CScriptedPromptBase::ChooseSaveFile(const FileChooserRequest &request)
{
    // Shares lastFilter with ChooseOpenFile, so the later of the two calls wins.
    lastFilter = request.filter ? request.filter->text : "";
    return Choose({Kind::SaveFile, {}, std::nullopt, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::nullopt,
                   {lastFilter, request.defaultSuffix, request.initialName}},
                  &request);
}

// The title is ignored and start is not matched; a test checks the latter through lastStart.
std::optional<std::string> CScriptedPromptBase::ChooseDirectory(const MessageId &, const std::string &start)
{
    lastStart = start;
    return Choose({Kind::Directory, {}, std::nullopt, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok, std::nullopt, {}},
                  nullptr);
}

// Uses asked for its kind and for the failure text, and request for the values to compare; a null
// request means that there are none.
std::optional<std::string> CScriptedPromptBase::Choose(const Expectation &asked, const FileChooserRequest *request)
{
    if (m_expected.empty()) {
        Fail("unexpected " + Describe(asked) + "; nothing more was expected");
        return std::nullopt;
    }
    const Expectation &next = m_expected.front();
    // An unset want accepts anything; a set one must be equal, so "txt" does not accept "" and ""
    // accepts only an empty text.
    auto fits = [](const std::optional<std::string> &want, const std::string &got) { return !want || *want == got; };
    // The kind is compared first, and the null test guards each use of request after it.
    const bool fitting = next.kind == asked.kind
                         && (request == nullptr
                             || (fits(next.check.filter, request->filter ? request->filter->text : "")
                                 && fits(next.check.defaultSuffix, request->defaultSuffix)
                                 && fits(next.check.initialName, request->initialName)));
    if (!fitting) {
        Fail("unexpected " + Describe(asked) + "; expected " + Describe(next));
        return std::nullopt;
    }
    // No value here is a scripted Cancel. The caller gets the same result after a mismatch, and
    // only the call to Fail tells the two apart.
    std::optional<std::string> answer = next.choice;
    m_expected.pop_front();
    return answer;
}
