#pragma once
// The rows of a node tree that are shown, as one flat list: each row is a node, or one of
// the rows a node lists (CListedRows), with its depth. Expanding a row inserts the rows it
// shows in one change, collapsing removes them, and each row inserted, removed or moved in
// the tree is one insertion, removal or move here. A flat view of these rows places them
// by arithmetic, so one change costs the same however many rows are shown.
//
// A node's place is kept as a guess in the node and checked; after a change the search
// goes out from the guess, so that a row that moved by a few places is found at once.

#include <QAbstractListModel>

#include <unordered_map>
#include <vector>

#include "framework/widgets/nodetreemodel.h"

class CShownRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    using Node = CNodeTreeModel::Node;

    struct Row {
        Node *node = nullptr; // the row's node, or the node that lists it
        int listed = -1;      // the listed row, -1 for the node's own row
        int depth = 0;        // 0 at the top level
    };

    explicit CShownRowsModel(CNodeTreeModel &tree, QObject *parent = nullptr);

    const Row *RowAt(int row) const
    {
        return row >= 0 && static_cast<size_t>(row) < m_rows.size() ? &m_rows[row] : nullptr;
    }
    const Row *RowAt(const QModelIndex &index) const { return index.model() == this ? RowAt(index.row()) : nullptr; }
    // The node of a node's row (none for a listed row).
    Node *NodeAt(const QModelIndex &index) const;
    // The shown row of a node, -1 when it is not shown (a closed row above it).
    int RowOf(const Node *node) const;
    QModelIndex IndexOf(const Node *node) const;
    // The index in the tree of a shown row.
    QModelIndex TreeIndexOf(const QModelIndex &index) const;

    bool IsExpanded(const Node *node) const { return m_expanded.count(node) != 0; }
    // Whether every row above the node is expanded.
    bool IsShown(const Node *node) const;
    // The node's rows are shown below it (when it is shown itself): false when it was
    // expanded already. A node's expanded rows stay expanded while it is closed.
    bool Expand(Node *node);
    bool Collapse(Node *node);

    // QAbstractItemModel ------------------------------------------------------------------
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Rows shown below an expanded node, when it is shown.
    int ShownBelow(const Node *node) const;
    void AddShown(Node *from, int delta);
    // The first shown row of the child at position among parent's rows (position == its
    // count: the row after its last); parent none: the top level.
    int StartOfChild(const Node *parent, int position) const;
    void Collect(Node *node, int depth, std::vector<Row> &rows) const;
    void Forget(const Node &node);
    void RowChanged(const Node *node);

    void OnRowsInserted(const QModelIndex &parent, int first, int last);
    void OnRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void OnRowsRemoved(const QModelIndex &parent);
    void OnRowsAboutToBeMoved(const QModelIndex &parent, int first, int last, const QModelIndex &, int destination);
    void OnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void FillTopLevel();

    CNodeTreeModel &m_tree;
    std::vector<Row> m_rows;
    std::unordered_map<const Node *, int> m_expanded; // expanded node: the rows it shows below it
};
