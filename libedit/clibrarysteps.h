#pragma once
// The project's undo history. Every change the user makes to the project in the program's
// windows is one step: a library operation list applied (the Library Search Order dialog's
// OK), a library deleted with the Delete key, a new primary directory, an import. Undo and
// redo take the project back and forth through the document's own library operations, so
// that a linked schematic editor follows and may refuse as it may refuse any edit; a
// refused undo or redo is reported as any failed operation is and leaves the history where
// it was.
//
// The history describes the document only as long as nothing else changes it. A change
// made outside a step (an automation client, an open, a new project, the wizard, a
// migration, the editor's project taken over) clears the history: its steps would name
// libraries by places that no longer hold them. The modified mark follows the history:
// undoing or redoing back to the step that was saved clears it.

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <string>

#include "project/ilibraryowner.h"

class CLibOpList;
enum class LibOpsEnd;
class CQuondelDoc;

class CLibrarySteps : public QObject, public ILibraryOwner {
    Q_OBJECT

public:
    // Becomes the owner of the document's library list (the Delete key deletes through it)
    // for as long as it lives; the document must outlive it.
    explicit CLibrarySteps(CQuondelDoc &document, QObject *parent = nullptr);
    ~CLibrarySteps() override;

    // Runs the list against the document as CLibOpList::Run does (a failure shown, the run
    // stopped there) and returns how it ended; whatever it changed is one step, named after
    // the operations that ran ("Add /opt/lib/std", "3 library changes").
    LibOpsEnd ApplyOperations(CLibOpList &operations);
    // The Delete key on a row of the project view: the document's DeleteLib as a step.
    bool DeleteLib(int index) override;
    // A new primary directory as a step (nothing when it is the current one).
    void SetPrimaryDirectory(const std::string &directory);
    // Runs change; whatever it changed of the document is one step with this name. Returns
    // change's result.
    bool Record(const QString &name, const std::function<bool()> &change);
    // The name of the step that imports the search order of this file.
    static QString ImportName(const std::string &file);

    bool CanUndo();
    bool CanRedo();
    // The name of the step Undo or Redo would take, "" when there is none.
    QString UndoName();
    QString RedoName();
    // False when there is nothing to undo, or when the document refused (a linked editor
    // keeps a library): the failure has been shown and the project is as it was before.
    bool Undo();
    bool Redo();

    // A fresh history that starts from the document as it is now (Open, New, a migration,
    // the wizard's Finish).
    void Reset();
    // Brings the history in line with the document: a change made outside the steps
    // clears it, a save makes the present step the saved one. Undo, Redo and every new
    // step do this first; the window does it whenever it shows the document anew.
    void Synchronize();

    int Count() const { return m_stack.count(); }
    int Index() const { return m_stack.index(); }
    bool IsAtSavedStep() const { return m_stack.isClean(); }

    // At most this many steps are kept; the oldest go first.
    static constexpr int kUndoLimit = 100;

signals:
    // The history or its place changed: the Undo and Redo commands are to follow.
    void Changed();

private:
    class CStep;
    struct ProjectState;
    enum class Outcome { Done, Refused, Lost };

    ProjectState Capture() const;
    // The step at this place of the stack, none outside it.
    CStep *StepAt(int index) const;
    // Takes the document from the state it is in (current) to target; on a refusal, back
    // to current (Refused), or, should that be refused too, nowhere known (Lost).
    Outcome MoveTo(const ProjectState &target, const ProjectState &current);
    bool Step(bool back);
    // After Undo, Redo and a new step: the mark as the history says, the count noted.
    void Settle();

    CQuondelDoc &m_document;
    QUndoStack m_stack;
    unsigned long m_nSeenChanges = 0; // the document's ContentChanges() the history knows
    std::string m_strSeenPrimary;     // the primary directory as the history knows it
    bool m_bBusy = false;             // a step or an undo is running
};
