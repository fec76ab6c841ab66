#include "libedit/clibrarysteps.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

#include "libedit/clibop.h"
#include "libedit/libraryrows.h"
#include "project/cquondeldoc.h"

struct CLibrarySteps::ProjectState {
    std::string primaryDirectory;
    std::vector<LibraryRow> libraries;
};

// One step: the project before and after it. The work is done by CLibrarySteps before the
// stack moves (a step the document refuses must not move it), so undo() and redo() of the
// stack itself have nothing to do.
class CLibrarySteps::CStep : public QUndoCommand {
public:
    CStep(const QString &name, ProjectState before, ProjectState after)
        : QUndoCommand(name), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    void undo() override {}
    void redo() override {}

    ProjectState m_before;
    ProjectState m_after;
};

namespace {

QString Path(const std::string &path)
{
    return QString::fromUtf8(path);
}

void CollectLeaves(const CLibOpList &list, std::vector<const CLibOp *> &leaves)
{
    for (const auto &operation : list.m_ops) {
        if (const auto *inner = dynamic_cast<const CLibOpList *>(operation.get()))
            CollectLeaves(*inner, leaves);
        else
            leaves.push_back(operation.get());
    }
}

size_t LeafCount(const CLibOp &operation)
{
    const auto *list = dynamic_cast<const CLibOpList *>(&operation);
    if (list == nullptr)
        return 1;
    size_t count = 0;
    for (const auto &inner : list->m_ops)
        count += LeafCount(*inner);
    return count;
}

// The name of a step made of this one operation, found before it runs (a deletion's library
// is known only then); "" for an operation of another kind.
QString SingleName(const CLibOp &operation, const CQuondelDoc &document)
{
    if (const auto *add = dynamic_cast<const CLibAdd *>(&operation))
        return CLibrarySteps::tr("Add %1").arg(Path(add->m_strPath));
    if (const auto *remove = dynamic_cast<const CLibDelete *>(&operation))
        return CLibrarySteps::tr("Remove %1").arg(Path(document.GetLibraryPath(remove->m_nIndex)));
    if (const auto *move = dynamic_cast<const CLibMove *>(&operation))
        return CLibrarySteps::tr("Move %1").arg(Path(document.GetLibraryPath(move->m_nFrom)));
    return {};
}

// A step of this many operations, single the name of its first as SingleName gave it.
QString NameOf(size_t operations, const QString &single)
{
    if (operations == 1 && !single.isEmpty())
        return single;
    return CLibrarySteps::tr("%1 library changes").arg(operations);
}

// Runs an operation of a list and counts it when it succeeds: a run stopped by a failure is
// named after what it did.
class CCountedOp : public CLibOp {
public:
    CCountedOp(CLibOp &operation, int &done) : m_operation(operation), m_done(done) {}
    bool Execute(CQuondelDoc &document) override
    {
        const bool succeeded = m_operation.Execute(document);
        if (succeeded)
            ++m_done;
        return succeeded;
    }
    const MessageId &GetFailure() const override { return m_operation.GetFailure(); }
    UserMessage GetFailureMessage(CQuondelDoc &document) const override
    {
        return m_operation.GetFailureMessage(document);
    }

private:
    CLibOp &m_operation;
    int &m_done;
};

// Marks a stretch in which the document changes through the history itself.
class CBusy {
public:
    explicit CBusy(bool &busy) : m_busy(busy) { m_busy = true; }
    ~CBusy() { m_busy = false; }
    CBusy(const CBusy &) = delete;
    CBusy &operator=(const CBusy &) = delete;

private:
    bool &m_busy;
};

} // namespace

CLibrarySteps::CLibrarySteps(CQuondelDoc &document, QObject *parent) : QObject(parent), m_document(document)
{
    m_stack.setUndoLimit(kUndoLimit);
    m_document.GetLibraries().SetOwner(this);
    Reset();
}

CLibrarySteps::~CLibrarySteps()
{
    m_document.GetLibraries().SetOwner(&m_document);
}

CLibrarySteps::CStep *CLibrarySteps::StepAt(int index) const
{
    // The stack hands out its commands as const; they are ours, made by Record.
    return index >= 0 && index < m_stack.count()
               ? static_cast<CStep *>(const_cast<QUndoCommand *>(m_stack.command(index)))
               : nullptr;
}

CLibrarySteps::ProjectState CLibrarySteps::Capture() const
{
    return ProjectState{m_document.GetPrimaryDirectory(), LibraryRowsOf(m_document)};
}

void CLibrarySteps::Reset()
{
    m_stack.clear();
    if (m_document.IsModified())
        m_stack.resetClean();
    m_nSeenChanges = m_document.ContentChanges();
    m_strSeenPrimary = m_document.GetPrimaryDirectory();
    emit Changed();
}

void CLibrarySteps::Synchronize()
{
    if (m_bBusy)
        return;
    if (m_document.ContentChanges() != m_nSeenChanges) {
        Reset();
        return;
    }
    // A save tidies the primary directory it checks (trimmed, made absolute) without
    // changing the project: the steps on either side of the present one take it over.
    if (const std::string primary = m_document.GetPrimaryDirectory(); primary != m_strSeenPrimary) {
        const int index = m_stack.index();
        if (CStep *done = StepAt(index - 1))
            done->m_after.primaryDirectory = primary;
        if (CStep *undone = StepAt(index))
            undone->m_before.primaryDirectory = primary;
        m_strSeenPrimary = primary;
    }
    const bool saved = m_stack.isClean();
    if (!m_document.IsModified() && !saved) {
        m_stack.setClean();
        emit Changed();
    } else if (m_document.IsModified() && saved) {
        m_stack.resetClean();
        emit Changed();
    }
}

bool CLibrarySteps::Record(const QString &name, const std::function<bool()> &change)
{
    Synchronize();
    ProjectState before = Capture();
    const unsigned long changesBefore = m_document.ContentChanges();
    bool result = false;
    {
        const CBusy busy(m_bBusy);
        result = change();
    }
    // A change that changed nothing is no step, and leaves the mark as the change left it.
    if (m_document.ContentChanges() != changesBefore) {
        m_stack.push(new CStep(name, std::move(before), Capture()));
        Settle();
    }
    return result;
}

LibOpsEnd CLibrarySteps::ApplyOperations(CLibOpList &operations)
{
    Synchronize();
    std::vector<const CLibOp *> leaves;
    CollectLeaves(operations, leaves);
    const QString single = leaves.empty() ? QString() : SingleName(*leaves.front(), m_document);
    int done = 0;
    CLibOpList counted;
    for (const auto &operation : operations.m_ops)
        counted.Append(std::make_unique<CCountedOp>(*operation, done));
    const QUndoCommand *previous = m_stack.index() > 0 ? m_stack.command(m_stack.index() - 1) : nullptr;
    LibOpsEnd end = LibOpsEnd::NothingApplied;
    Record(NameOf(leaves.size(), single), [&] {
        end = counted.Run(m_document);
        return end == LibOpsEnd::Done;
    });
    // A run that stopped partway is named after what it did.
    CStep *step = StepAt(m_stack.index() - 1);
    if (end != LibOpsEnd::Done && step != nullptr && step != previous) {
        size_t ran = 0;
        for (int i = 0; i < done; ++i)
            ran += LeafCount(*operations.m_ops[static_cast<size_t>(i)]);
        step->setText(NameOf(ran, single));
        emit Changed();
    }
    return end;
}

bool CLibrarySteps::DeleteLib(int index)
{
    Synchronize();
    const QString name = tr("Remove %1").arg(Path(m_document.GetLibraryPath(index)));
    return Record(name, [&] { return m_document.DeleteLib(index); });
}

void CLibrarySteps::SetPrimaryDirectory(const std::string &directory)
{
    Record(tr("Primary directory %1").arg(Path(directory)), [&] {
        m_document.SetPrimaryDirectory(directory.c_str());
        return true;
    });
}

QString CLibrarySteps::ImportName(const std::string &file)
{
    return tr("Import %1").arg(Path(file));
}

bool CLibrarySteps::CanUndo()
{
    Synchronize();
    return m_stack.canUndo();
}

bool CLibrarySteps::CanRedo()
{
    Synchronize();
    return m_stack.canRedo();
}

QString CLibrarySteps::UndoName()
{
    Synchronize();
    return m_stack.undoText();
}

QString CLibrarySteps::RedoName()
{
    Synchronize();
    return m_stack.redoText();
}

CLibrarySteps::Outcome CLibrarySteps::MoveTo(const ProjectState &target, const ProjectState &current)
{
    const std::unique_ptr<CLibOpList> forward = OperationsBetween(current.libraries, target.libraries);
    if (!forward->IsEmpty()) {
        if (!forward->Execute(m_document)) {
            // What ran before the refusal is taken back, so that the document is again
            // what the history says it is.
            const std::unique_ptr<CLibOpList> back = OperationsBetween(LibraryRowsOf(m_document), current.libraries);
            if (!back->IsEmpty() && !back->Execute(m_document))
                return Outcome::Lost;
            return Outcome::Refused;
        }
    }
    if (m_document.GetPrimaryDirectory() != target.primaryDirectory)
        m_document.SetPrimaryDirectory(target.primaryDirectory.c_str());
    return Outcome::Done;
}

bool CLibrarySteps::Step(bool back)
{
    Synchronize();
    if (back ? !m_stack.canUndo() : !m_stack.canRedo())
        return false;
    const CStep *step = StepAt(back ? m_stack.index() - 1 : m_stack.index());
    Outcome outcome = Outcome::Done;
    {
        const CBusy busy(m_bBusy);
        outcome = back ? MoveTo(step->m_before, step->m_after) : MoveTo(step->m_after, step->m_before);
    }
    switch (outcome) {
    case Outcome::Done:
        if (back)
            m_stack.undo();
        else
            m_stack.redo();
        break;
    case Outcome::Refused: break;
    case Outcome::Lost:
        // The document is in a state no step describes.
        m_stack.clear();
        m_stack.resetClean();
        break;
    }
    Settle();
    return outcome == Outcome::Done;
}

bool CLibrarySteps::Undo()
{
    return Step(true);
}

bool CLibrarySteps::Redo()
{
    return Step(false);
}

void CLibrarySteps::Settle()
{
    m_document.SetModifiedFlag(!m_stack.isClean());
    m_nSeenChanges = m_document.ContentChanges();
    m_strSeenPrimary = m_document.GetPrimaryDirectory();
    emit Changed();
}
