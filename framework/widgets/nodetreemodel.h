#pragma once
// The rows of a tree component as an item model: nodes with a text, a picture handle, a
// tool tip, an unavailable mark and a value of the caller's, addressed by stable item
// handles. Rows come, go and move through the model's own signals, one change at a time,
// so that a view updates what changed; the text, the picture and the tool tip are turned
// into what the view shows only when the view asks for them (data()).
//
// An index carries the node's parent (none at the top level) and its row: whoever walks
// every row of a long list then reads only the parent, not each row's node. The tree
// component shows these rows through the flat list of the shown ones (CShownRowsModel).
//
// A row can also have rows made only when it is first expanded (SetFetchable: fetchMore,
// which the tree component calls as it expands the row, calls the model's fetcher), and rows shown from a list instead of nodes
// (SetListedRows): such a listed row has no node and no item handle, and its index carries
// the row that lists it.

#include <QAbstractItemModel>
#include <QBrush>
#include <QIcon>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/nodeitems.h"
#include "framework/widgets/listedrows.h"

class CNodeTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    struct Node {
        NodeItem item = 0;
        Node *parent = nullptr; // none at the top level
        std::vector<std::unique_ptr<Node>> children;
        std::string text;
        std::string toolTip;
        NodePicture picture = 0;
        void *data = nullptr;
        bool unavailable = false;
        bool fetchable = false; // has rows made by the fetcher when first expanded
        std::shared_ptr<const CListedRows> listed; // rows shown from a list (no children then)
        mutable int rowGuess = 0; // where the node was last seen among its siblings
        mutable int shownGuess = 0; // where a view of the shown rows last found it
    };

    // A registered picture: the item picture, or the collapsed and expanded boxes.
    struct Picture {
        int tag = -1;
        QIcon icon;
        QIcon expandedIcon;
    };

    explicit CNodeTreeModel(QObject *parent = nullptr);
    ~CNodeTreeModel() override;

    // Rows -------------------------------------------------------------------------------
    Node *NodeOf(NodeItem item) const;
    // The node of an index of this model (none for the invalid index). Inline: a view asks
    // it of every row it lays out.
    Node *NodeAt(const QModelIndex &index) const
    {
        if (!index.isValid() || index.model() != this)
            return nullptr;
        const auto &rows = ChildrenOf(static_cast<const Node *>(index.internalPointer()));
        return static_cast<size_t>(index.row()) < rows.size() ? rows[index.row()].get() : nullptr;
    }
    QModelIndex IndexOf(const Node *node) const;
    // The row of a node among its siblings.
    int RowOf(const Node *node) const;
    // The children of a node, or the top-level rows for none.
    const std::vector<std::unique_ptr<Node>> &ChildrenOf(const Node *node) const
    {
        return node ? node->children : m_top;
    }

    // New rows from the entries, at position among the children of parent (none: the top
    // level; clamped to the rows there); each entry learns its item.
    void Insert(Node *parent, int position, std::vector<NodeItemList::Entry> &entries);
    // Takes count rows from first on out of parent's children, with their descendants.
    void Remove(Node *parent, int first, int count);
    // Moves one row among its siblings so that it ends at position (counted without it).
    bool Move(Node *node, int position);
    void RemoveAll();
    // The text, picture or mark of a row changed: the view asks for them again.
    void Changed(const Node *node);

    // Rows made on demand -----------------------------------------------------------------
    // Called when the view first expands a fetchable row (which is then no longer
    // fetchable); it inserts the row's children.
    using Fetcher = std::function<void(Node *node)>;
    void SetFetcher(Fetcher fetcher) { m_fetcher = std::move(fetcher); }
    void SetFetchable(Node *node, bool fetchable);
    // The rows the node lists (none: no listed rows); the view is told of the rows that
    // went and came.
    void SetListedRows(Node *node, std::shared_ptr<const CListedRows> rows);
    // Whether the node shows rows or can make some.
    static bool HasRows(const Node &node)
    {
        return !node.children.empty() || node.fetchable || (node.listed && node.listed->Count() > 0);
    }
    // The row that lists this index's row, none when the index is a node's.
    const Node *ListerOf(const QModelIndex &index) const;

    // Pictures ---------------------------------------------------------------------------
    NodePicture AddPicture(Picture picture);
    const Picture *PictureOf(NodePicture picture) const;
    // How an unavailable row's text is drawn.
    void SetUnavailableBrush(const QBrush &brush) { m_unavailableBrush = brush; }

    // QAbstractItemModel -----------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    std::vector<std::unique_ptr<Node>> &MutableChildrenOf(Node *node);
    // Forgets the handles of a node and its descendants.
    void Forget(const Node &node);

    std::vector<std::unique_ptr<Node>> m_top;
    std::unordered_map<NodeItem, Node *> m_nodes;
    std::vector<Picture> m_pictures; // handle = index + 1
    NodeItem m_nextItem = 1;
    QBrush m_unavailableBrush;
    Fetcher m_fetcher;
};
