#pragma once
// The one gate in front of every change that replaces the project document (New, Open, a
// hand-over from a second start, a bus Open, the wizard's Finish, a tutorial's Start, a
// migration, taking a running editor's project over) or edits it from outside the window the user works in (the bus members).
//
// - Where a person is at the window, unsaved changes get the framework's save question
//   first; Cancel (or a save that fails) stops the change.
// - Where nobody can answer (an instance started for automation whose window no hand-over
//   has given to the user), a change that would drop unsaved changes is refused with that
//   reason.
// - While a modal window of the program is up (one of its own modal runs, counted here, or
//   any modal widget Qt knows of), it works on the document or on a copy of it: the bus
//   members that change the document or open a window are refused as busy, and hand-overs
//   wait in a queue that is worked off in order once the last modal window has closed.

#include <QObject>

#include <deque>
#include <functional>

class CQuondelDoc;
class IUserPrompt;

class CDocumentGate : public QObject {
    Q_OBJECT

public:
    enum class Verdict {
        Go,          // not modified, saved, or the user answered No
        Cancelled,   // the user cancelled, or the save failed (its message shown)
        NobodyToAsk, // modified, and no person at the window to ask
    };
    // Where a change comes from.
    enum class From {
        Window,   // a command of the window, a dialog or wizard of it: the user is there
        HandOver, // a second start: it brings the window to the user
        Bus,      // another program
    };

    // prompt: the one the document asks through (a question outside an unattended scope
    // reaches the user). personAtWindow: whether someone is at the main window to answer.
    CDocumentGate(CQuondelDoc &document, IUserPrompt &prompt, std::function<bool()> personAtWindow,
                  QObject *parent = nullptr);

    // Whether the document may be replaced now; asks the save question where that is the rule.
    Verdict MayReplace(From from);
    bool PersonAtWindow() const { return m_personAtWindow(); }

    // A modal window of the program is up.
    bool Busy() const;
    // Marks one modal run of the program for its lifetime.
    class ModalRun {
    public:
        explicit ModalRun(CDocumentGate &gate);
        ~ModalRun();
        ModalRun(const ModalRun &) = delete;
        ModalRun &operator=(const ModalRun &) = delete;

    private:
        CDocumentGate &m_gate;
    };

    // Runs work now when no modal window is up, else once they have all closed, after the
    // work queued before it.
    void WhenFree(std::function<void()> work);
    // Work waiting for a modal window to close.
    int Queued() const { return static_cast<int>(m_queue.size()); }

private:
    // Runs the next queued work from the event loop, when nothing modal is up by then.
    void ScheduleNext();
    void RunNext();

    CQuondelDoc &m_doc;
    IUserPrompt &m_prompt;
    std::function<bool()> m_personAtWindow;
    int m_nModalRuns = 0;
    bool m_bScheduled = false;
    std::deque<std::function<void()>> m_queue;
};
