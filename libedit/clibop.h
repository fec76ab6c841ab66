#pragma once
// Recorded library edits. A dialog records each edit of its own copy of the library list
// as an operation and runs them, in order, against the project document when the user
// confirms. Indexes name positions in the document's list at the moment the operation
// runs, that is after the operations before it in the same list have run.

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "project/librarytype.h"

#include "framework/core/usermessage.h"

class CQuondelDoc;

class CLibOp {
public:
    virtual ~CLibOp() = default;

    // Applies the operation to the document; true when it succeeded.
    virtual bool Execute(CQuondelDoc &document) = 0;
    // The message shown when Execute failed ("Failed adding a library").
    virtual const MessageId &GetFailure() const = 0;
    // That message, or a more telling one where the operation knows why it failed.
    virtual UserMessage GetFailureMessage(CQuondelDoc &document) const;
    // A new operation of exactly the same class with the same data (a deep copy for a
    // list); none for a class that cannot be copied.
    virtual std::unique_ptr<CLibOp> Clone() const { return nullptr; }

protected:
    CLibOp() = default;
    CLibOp(const CLibOp &) = default;
    CLibOp &operator=(const CLibOp &) = default;
};

// Inserts one library entry at m_nPosition, or appends it (-1).
class CLibAdd : public CLibOp {
public:
    CLibAdd(std::string path, std::string alias, LibraryType type, int position)
        : m_strPath(std::move(path)), m_strAlias(std::move(alias)), m_nType(type), m_nPosition(position)
    {
    }
    bool Execute(CQuondelDoc &document) override;
    const MessageId &GetFailure() const override;
    std::unique_ptr<CLibOp> Clone() const override { return std::make_unique<CLibAdd>(*this); }

    std::string m_strPath;
    std::string m_strAlias;
    LibraryType m_nType;
    int m_nPosition;
};

// Removes the entry at m_nIndex.
class CLibDelete : public CLibOp {
public:
    explicit CLibDelete(int index) : m_nIndex(index) {}
    bool Execute(CQuondelDoc &document) override;
    const MessageId &GetFailure() const override;
    // With an editor linked, the deletion failed because the editor keeps the library:
    // "Failed deleting <path>\nLibrary is in use."
    UserMessage GetFailureMessage(CQuondelDoc &document) const override;
    std::unique_ptr<CLibOp> Clone() const override { return std::make_unique<CLibDelete>(*this); }

    int m_nIndex;
};

// Moves the entry at m_nFrom so that it stands at m_nTo afterwards.
class CLibMove : public CLibOp {
public:
    CLibMove(int from, int to) : m_nFrom(from), m_nTo(to) {}
    bool Execute(CQuondelDoc &document) override;
    const MessageId &GetFailure() const override;
    std::unique_ptr<CLibOp> Clone() const override { return std::make_unique<CLibMove>(*this); }

    int m_nFrom;
    int m_nTo;
};

// How a run of a list of operations ended.
enum class LibOpsEnd {
    Done,           // every operation applied (an empty list has nothing to apply)
    StoppedPartway, // one failed after others had applied; those stay applied
    NothingApplied, // the first one failed; the document is as it was
};

// An operation made of operations, which it owns; it may hold other lists. There is no
// undo: operations that ran before a failing one stay applied.
class CLibOpList : public CLibOp {
public:
    CLibOpList() = default;
    // Deep copies.
    CLibOpList(const CLibOpList &other);
    CLibOpList &operator=(const CLibOpList &other);
    ~CLibOpList() override = default;

    // Runs the operations from the head and stops at the first that fails, after showing
    // its failure text in a warning box. A list held by this one reports its own failure;
    // when it had applied something the run goes on after it, otherwise this list fails
    // there with its own text.
    LibOpsEnd Run(CQuondelDoc &document);
    // As Run; true when every operation applied.
    bool Execute(CQuondelDoc &document) override;
    const MessageId &GetFailure() const override;
    std::unique_ptr<CLibOp> Clone() const override { return std::make_unique<CLibOpList>(*this); }

    // Empties the list, then takes a copy of each of the other's operations. Copying a
    // list onto itself leaves it as it is.
    void Copy(const CLibOpList &other);
    // As above; a null source leaves the list empty.
    void Copy(const CLibOpList *other);
    // Deletes every operation, head first.
    void RemoveAll();
    // Takes the operation over at the tail; a null operation is not added.
    void Append(std::unique_ptr<CLibOp> operation);

    int GetCount() const { return static_cast<int>(m_ops.size()); }
    bool IsEmpty() const { return m_ops.empty(); }
    const CLibOp *GetAt(int index) const;

    std::vector<std::unique_ptr<CLibOp>> m_ops;

private:
    // Runs the operations, adding to applied those that applied (a held list's own);
    // false once a failure has been shown.
    bool RunCounting(CQuondelDoc &document, int &applied);
};

// Runs a recorded list against the document in place of its own Run: the window's undo
// history takes the run as one step. Empty: the list's own Run.
using LibraryOperationsRunner = std::function<LibOpsEnd(CLibOpList &)>;
