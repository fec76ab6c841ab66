#include "app/handoverqueue.h"

#include <utility>

#include "app/documentgate.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/core/textformat.h"

namespace {

// What a start that handed over is answered when nothing was done (it writes it to standard
// error).
constexpr const char *kHandOverKept = "%s was not opened: the open project has unsaved changes, and they were kept";
constexpr const char *kHandOverNotOpened = "%s was not opened";
constexpr const char *kHandOverUnknown = "no such hand-over: %s";

} // namespace

CHandOverQueue::CHandOverQueue(CDocumentGate &gate, CPromptRouter &prompts, Commands commands)
    : m_gate(gate), m_prompts(prompts), m_commands(std::move(commands))
{
}

void CHandOverQueue::Queue(const std::string &member, const std::string &argument,
                           IAutomationHost::HandOverAnswer answer)
{
    m_gate.WhenFree([this, member, argument, answer = std::move(answer)] { Run(member, argument, answer); });
}

void CHandOverQueue::Run(const std::string &member, const std::string &argument,
                         const IAutomationHost::HandOverAnswer &answer)
{
    m_commands.bringToFront();
    if (member == "Open") {
        // The window shows the save question and the open's messages; the start that
        // asked gets the reason when nothing was opened.
        const CShownMessagesScope shown(m_prompts);
        if (m_gate.MayReplace(CDocumentGate::From::HandOver) != CDocumentGate::Verdict::Go) {
            answer(FormatText(kHandOverKept, {argument}));
            return;
        }
        const bool opened = m_commands.open(argument);
        const std::string reason = shown.FirstError();
        answer(opened ? std::string() : reason.empty() ? FormatText(kHandOverNotOpened, {argument}) : reason);
        return;
    }
    // A window: the start is answered as it opens, not when it closes.
    if (member == "EditLibraries") {
        answer({});
        m_commands.editLibraries();
    } else if (member == "RunWizard") {
        answer({});
        m_commands.runWizard();
    } else if (member == "RunTutorial") {
        answer({});
        m_commands.runTutorial(argument);
    } else {
        answer(FormatText(kHandOverUnknown, {member}));
    }
}
