/*
 * Plays back a queue of expected questions. The Expect methods append to m_expected; Message and
 * ChooseFile compare the actual question with the front entry, and a match removes that entry and
 * returns its stored answer. A mismatch reports a test failure through gtest and leaves the entry
 * at the front, so it can still be met by a later call or is reported by Verify. Failures are
 * recorded without ending the test, so the code under test goes on with a cancelling answer.
 */
#include "framework/testing/cscriptedprompt.h"

#include <gtest/gtest.h>

namespace {

// Picks an answer the box could really have given: an Ok box has nothing but Ok, and a YesNo box
// has no Cancel, so No stands in for it.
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
    // "(any)" marks a field the test left open, which the comparison in ChooseFile skips.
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

CScriptedPrompt::~CScriptedPrompt()
{
    // Verify empties the queue, so a test that has already called it gets no second report for the
    // same entries here.
    Verify();
}

void CScriptedPrompt::ExpectMessage(const std::string &text, PromptIcon icon,
                                    PromptButtons buttons, PromptAnswer answer)
{
    // The values are given by position and must follow the field order of Expectation; {} is the
    // chooser check, which a message does not use.
    m_expected.push_back({Kind::Message, text, icon, buttons, answer, std::nullopt, {}});
}

void CScriptedPrompt::ExpectOpenFile(std::optional<std::string> answer, FileChooserCheck check)
{
    // Icon, buttons and answer are fillers: for a chooser neither the comparison nor Describe
    // looks at them.
    m_expected.push_back({Kind::OpenFile, {}, PromptIcon::None, PromptButtons::Ok,
                          PromptAnswer::Ok, std::move(answer), std::move(check)});
}

void CScriptedPrompt::ExpectSaveFile(std::optional<std::string> answer, FileChooserCheck check)
{
    m_expected.push_back({Kind::SaveFile, {}, PromptIcon::None, PromptButtons::Ok,
                          PromptAnswer::Ok, std::move(answer), std::move(check)});
}

bool CScriptedPrompt::Verify()
{
    // Taken before the queue is cleared, since afterwards it would be true in every case.
    const bool met = m_expected.empty();
    for (const Expectation &left : m_expected)
        ADD_FAILURE() << "expected but never asked: " << Describe(left);
    m_expected.clear();
    return met;
}

// Describes expected and actual questions in the same form, so both halves of a failure text can
// be compared field by field. The scripted answer is left out.
std::string CScriptedPrompt::Describe(const Expectation &expectation)
{
    switch (expectation.kind) {
    case Kind::Message:
        return "message \"" + expectation.text + "\" (icon " + PromptIconName(expectation.icon)
               + ", buttons " + PromptButtonsName(expectation.buttons) + ")";
    case Kind::OpenFile:
    case Kind::SaveFile:
        return std::string(expectation.kind == Kind::OpenFile ? "open" : "save")
               + "-file chooser (filter " + Quoted(expectation.check.filter) + ", suffix "
               + Quoted(expectation.check.defaultSuffix) + ", name "
               + Quoted(expectation.check.initialName) + ")";
    }
    return {};
}

PromptAnswer CScriptedPrompt::Message(const std::string &text, PromptIcon icon,
                                      PromptButtons buttons)
{
    // Logged before the checks, because the failing paths return early.
    m_log.push_back(text);
    // The question put into the form Describe takes; its answer is a filler that is not printed.
    const Expectation asked{Kind::Message, text, icon, buttons, PromptAnswer::Ok, std::nullopt, {}};
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << Describe(asked) << "; nothing more was expected";
        return CancellingAnswer(buttons);
    }
    const Expectation &next = m_expected.front();
    if (next.kind != Kind::Message || next.text != text || next.icon != icon
        || next.buttons != buttons) {
        // The front entry stays queued. With A and B expected, asking B first fails, but asking A
        // and then B afterwards still matches both.
        ADD_FAILURE() << "unexpected " << Describe(asked) << "; expected " << Describe(next);
        return CancellingAnswer(buttons);
    }
    // Copied out first: next refers to the front element, which pop_front destroys.
    const PromptAnswer answer = next.answer;
    m_expected.pop_front();
    return answer;
}

std::optional<std::string> CScriptedPrompt::ChooseOpenFile(const FileChooserRequest &request)
{
    return ChooseFile(Kind::OpenFile, request);
}

std::optional<std::string> CScriptedPrompt::ChooseSaveFile(const FileChooserRequest &request)
{
    return ChooseFile(Kind::SaveFile, request);
}

std::optional<std::string> CScriptedPrompt::ChooseFile(Kind kind, const FileChooserRequest &request)
{
    // What was really asked is known in full, so the three check fields hold values and none
    // prints as "(any)".
    const Expectation asked{kind, {}, PromptIcon::None, PromptButtons::Ok, PromptAnswer::Ok,
                            std::nullopt,
                            {request.filter, request.defaultSuffix, request.initialName}};
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected " << Describe(asked) << "; nothing more was expected";
        return std::nullopt;
    }
    const Expectation &next = m_expected.front();
    // An open field accepts anything, but a given one must be equal: expecting an empty suffix
    // fits only a request without a suffix.
    auto fits = [](const std::optional<std::string> &want, const std::string &got) {
        return !want || *want == got;
    };
    if (next.kind != kind || !fits(next.check.filter, request.filter)
        || !fits(next.check.defaultSuffix, request.defaultSuffix)
        || !fits(next.check.initialName, request.initialName)) {
        ADD_FAILURE() << "unexpected " << Describe(asked) << "; expected " << Describe(next);
        return std::nullopt;
    }
    // A copy, as next is gone after pop_front; std::nullopt here is a scripted Cancel, not a
    // failure.
    std::optional<std::string> answer = next.file;
    m_expected.pop_front();
    return answer;
}
