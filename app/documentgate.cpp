#include "app/documentgate.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "app/savemodified.h"
#include "project/cquondeldoc.h"

namespace {

// A modal window that is not one of the program's counted runs (a message box of Qt's own)
// is not announced when it closes: the queue looks again after this long.
constexpr int kForeignModalRecheckMs = 200;

} // namespace

CDocumentGate::CDocumentGate(CQuondelDoc &document, IUserPrompt &prompt, std::function<bool()> personAtWindow,
                             QObject *parent)
    : QObject(parent), m_doc(document), m_prompt(prompt), m_personAtWindow(std::move(personAtWindow))
{
}

CDocumentGate::Verdict CDocumentGate::MayReplace(From from)
{
    if (!m_doc.IsModified())
        return Verdict::Go;
    if (from == From::Bus && !PersonAtWindow())
        return Verdict::NobodyToAsk;
    // The question is a modal window of its own: nothing else changes the document under it.
    const ModalRun question(*this);
    return SaveModifiedDocument(m_doc, m_prompt) ? Verdict::Go : Verdict::Cancelled;
}

bool CDocumentGate::Busy() const
{
    return m_nModalRuns > 0 || QApplication::activeModalWidget() != nullptr;
}

CDocumentGate::ModalRun::ModalRun(CDocumentGate &gate) : m_gate(gate)
{
    ++m_gate.m_nModalRuns;
}

CDocumentGate::ModalRun::~ModalRun()
{
    if (--m_gate.m_nModalRuns == 0)
        m_gate.ScheduleNext();
}

void CDocumentGate::WhenFree(std::function<void()> work)
{
    if (!Busy() && m_queue.empty()) {
        work();
        return;
    }
    m_queue.push_back(std::move(work));
    ScheduleNext();
}

void CDocumentGate::ScheduleNext()
{
    if (m_queue.empty() || m_bScheduled || m_nModalRuns > 0)
        return;
    m_bScheduled = true;
    // From the event loop: the modal window that just ended has unwound by then.
    const int delay = QApplication::activeModalWidget() != nullptr ? kForeignModalRecheckMs : 0;
    QTimer::singleShot(delay, this, [this] {
        m_bScheduled = false;
        RunNext();
    });
}

void CDocumentGate::RunNext()
{
    if (m_queue.empty())
        return;
    if (Busy()) {
        ScheduleNext();
        return;
    }
    std::function<void()> work = std::move(m_queue.front());
    m_queue.pop_front();
    work();
    ScheduleNext();
}
