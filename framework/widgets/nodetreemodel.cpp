/*
 * Keeps a tree of nodes and presents it to Qt as a one-column item model. The child vectors own
 * the nodes, while a map leads from item handles to the same nodes, so inserting and removing must
 * keep both in step. An index stores its row's parent rather than the node itself; a node is found
 * again by looking up the row among that parent's children. Changes to the rows are made between
 * Qt's begin and end calls. Where a node has a list of rows, counts and texts come from that list
 * instead of from child nodes.
 */
#include "framework/widgets/nodetreemodel.h"

#include <algorithm>

namespace {

// The flags of every row, as a tree widget's rows have them.
constexpr Qt::ItemFlags kRowFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled |
                                    Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
// A listed row is shown and can be selected, nothing more: it is no node to drag or drop on.
constexpr Qt::ItemFlags kListedRowFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;

} // namespace

CNodeTreeModel::CNodeTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

CNodeTreeModel::~CNodeTreeModel() = default;

// A handle that is unknown or already removed gives null. Handles come from a counter that
// RemoveAll leaves alone, so a stale one does not find a newer node.
CNodeTreeModel::Node *CNodeTreeModel::NodeOf(NodeItem item) const
{
    const auto found = m_nodes.find(item);
    return found == m_nodes.end() ? nullptr : found->second;
}

std::vector<std::unique_ptr<CNodeTreeModel::Node>> &CNodeTreeModel::MutableChildrenOf(Node *node)
{
    return node ? node->children : m_top;
}

int CNodeTreeModel::RowOf(const Node *node) const
{
    const auto &siblings = ChildrenOf(node->parent);
    const int count = static_cast<int>(siblings.size());
    // A row moves by a few places when rows before it come or go: look near where it was
    // last, widening the search step by step.
    const int guess = std::clamp(node->rowGuess, 0, std::max(count - 1, 0));
    // With 8 rows and a guess of 5 the order is 5, then 4 and 6, 3 and 7, then 2, 1 and 0. One
    // side may run out while the other goes on.
    for (int distance = 0; distance < count; ++distance) {
        bool inside = false;
        for (const int row : {guess - distance, guess + distance}) {
            if (row < 0 || row >= count)
                continue;
            inside = true;
            if (siblings[row].get() == node) {
                // Remembered even though the method is const, so the next lookup starts here.
                node->rowGuess = row;
                return row;
            }
        }
        if (!inside)
            break;
    }
    return -1;
}

QModelIndex CNodeTreeModel::IndexOf(const Node *node) const
{
    if (!node)
        return {};
    const int row = RowOf(node);
    // The index carries the parent, as NodeAt and parent() expect; storing the node itself would
    // make both of them answer one level off.
    return row < 0 ? QModelIndex() : createIndex(row, 0, node->parent);
}

void CNodeTreeModel::Insert(Node *parent, int position, std::vector<NodeItemList::Entry> &entries)
{
    if (entries.empty())
        return;
    auto &siblings = MutableChildrenOf(parent);
    position = std::clamp(position, 0, static_cast<int>(siblings.size()));
    const int count = static_cast<int>(entries.size());
    std::vector<std::unique_ptr<Node>> rows;
    rows.reserve(entries.size());
    for (int i = 0; i < count; ++i) {
        NodeItemList::Entry &entry = entries[i];
        auto node = std::make_unique<Node>();
        node->item = m_nextItem++;
        node->parent = parent;
        node->text = entry.text;
        node->toolTip = entry.toolTip;
        node->picture = entry.picture;
        node->data = entry.data;
        // The row the node will have once inserted, so its first lookup succeeds at once.
        node->rowGuess = position + i;
        entry.item = node->item;
        rows.push_back(std::move(node));
    }
    // The last row is inclusive: 3 entries at position 2 are announced as rows 2 to 4. For the top
    // level IndexOf gives the invalid index, which Qt takes as the root.
    beginInsertRows(IndexOf(parent), position, position + count - 1);
    // The map's pointers stay good when the vectors grow or shift, because only the owning
    // pointers move, not the nodes.
    for (const auto &row : rows)
        m_nodes.emplace(row->item, row.get());
    siblings.insert(siblings.begin() + position, std::make_move_iterator(rows.begin()),
                    std::make_move_iterator(rows.end()));
    endInsertRows();
}

// Only erases handles and frees no node; it reads the nodes, so it must run before they are
// destroyed.
void CNodeTreeModel::Forget(const Node &node)
{
    for (const auto &child : node.children)
        Forget(*child);
    m_nodes.erase(node.item);
}

void CNodeTreeModel::Remove(Node *parent, int first, int count)
{
    auto &siblings = MutableChildrenOf(parent);
    const int size = static_cast<int>(siblings.size());
    if (first < 0 || count <= 0 || first >= size)
        return;
    // Trimmed to the rows there: first 3 and count 10 among 5 rows takes rows 3 and 4.
    count = std::min(count, size - first);
    beginRemoveRows(IndexOf(parent), first, first + count - 1);
    const auto begin = siblings.begin() + first;
    const auto end = begin + count;
    for (auto row = begin; row != end; ++row)
        Forget(**row);
    siblings.erase(begin, end); // the nodes go only after the view has let go of them
    endRemoveRows();
}

bool CNodeTreeModel::Move(Node *node, int position)
{
    if (!node)
        return false;
    auto &siblings = MutableChildrenOf(node->parent);
    const int from = RowOf(node);
    const int count = static_cast<int>(siblings.size());
    if (from < 0 || position < 0 || position >= count)
        return false;
    if (position == from)
        return true;
    // The model's destination is the row before which the node goes, counted with it.
    const QModelIndex parent = IndexOf(node->parent);
    // Qt counts the destination with the row still in place: moving row 1 to position 3 passes 4,
    // moving row 3 to position 1 passes 1.
    if (!beginMoveRows(parent, from, from, parent, position > from ? position + 1 : position))
        return false;
    // Taken out first, since erasing a slot that still owned the node would destroy it. The
    // insertion then uses position in the shortened list, which is where the row ends.
    std::unique_ptr<Node> moving = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + position, std::move(moving));
    node->rowGuess = position;
    endMoveRows();
    return true;
}

void CNodeTreeModel::RemoveAll()
{
    beginResetModel();
    m_top.clear();
    m_nodes.clear();
    endResetModel();
}

void CNodeTreeModel::Changed(const Node *node)
{
    // A null node, or one not found among its siblings, gives an invalid index and no signal.
    const QModelIndex index = IndexOf(node);
    if (index.isValid())
        emit dataChanged(index, index);
}

void CNodeTreeModel::SetFetchable(Node *node, bool fetchable)
{
    if (!node || node->fetchable == fetchable)
        return;
    node->fetchable = fetchable;
    // The view draws the expand box from hasChildren: it asks again.
    Changed(node);
}

void CNodeTreeModel::SetListedRows(Node *node, std::shared_ptr<const CListedRows> rows)
{
    if (!node)
        return;
    const QModelIndex index = IndexOf(node);
    // rowCount asks the list for its count each time, so a list must keep its length while a node
    // holds it; a new length is announced only by setting a list here.
    const int before = node->listed ? node->listed->Count() : 0;
    const int after = rows ? rows->Count() : 0;
    if (before == after) {
        // As many rows: the same rows with other contents (an expanded list stays open).
        node->listed = std::move(rows);
        if (after > 0)
            emit dataChanged(this->index(0, 0, index), this->index(after - 1, 0, index));
        return;
    }
    if (before > 0) {
        // A different count replaces all rows: going from 5 to 3 removes rows 0 to 4, then inserts
        // 0 to 2. The old list is dropped between the two calls so that rowCount agrees with each
        // signal.
        beginRemoveRows(index, 0, before - 1);
        node->listed.reset();
        endRemoveRows();
    }
    if (after > 0)
        beginInsertRows(index, 0, after - 1);
    node->listed = std::move(rows);
    if (after > 0)
        endInsertRows();
}

const CNodeTreeModel::Node *CNodeTreeModel::ListerOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const auto *parent = static_cast<const Node *>(index.internalPointer());
    return parent && parent->listed ? parent : nullptr;
}

NodePicture CNodeTreeModel::AddPicture(Picture picture)
{
    m_pictures.push_back(std::move(picture));
    // The size after adding is the handle, so the first picture is 1 and 0 stays free for no
    // picture.
    return static_cast<NodePicture>(m_pictures.size());
}

const CNodeTreeModel::Picture *CNodeTreeModel::PictureOf(NodePicture picture) const
{
    // The pointer is into the vector, so it must not be kept across a later AddPicture, which may
    // move the pictures.
    return picture == 0 || picture > m_pictures.size() ? nullptr : &m_pictures[picture - 1];
}

QModelIndex CNodeTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || (parent.isValid() && parent.model() != this))
        return {};
    const Node *node = NodeAt(parent);
    // A valid parent without a node is a listed row, which has no rows below it.
    if (parent.isValid() && !node)
        return {};
    const int count = node && node->listed ? node->listed->Count() : static_cast<int>(ChildrenOf(node).size());
    if (row < 0 || row >= count)
        return {};
    return createIndex(row, 0, const_cast<Node *>(node));
}

QModelIndex CNodeTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.model() != this)
        return {};
    // A top-level row stores null, for which IndexOf gives the invalid index.
    return IndexOf(static_cast<const Node *>(child.internalPointer()));
}

int CNodeTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return static_cast<int>(m_top.size());
    const Node *node = NodeAt(parent);
    if (!node)
        return 0;
    return node->listed ? node->listed->Count() : static_cast<int>(node->children.size());
}

int CNodeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool CNodeTreeModel::hasChildren(const QModelIndex &parent) const
{
    // True before any child exists, so that the row can be expanded and its rows fetched.
    if (const Node *node = NodeAt(parent); node && node->fetchable)
        return true;
    return rowCount(parent) > 0;
}

bool CNodeTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = NodeAt(parent);
    return node && node->fetchable && m_fetcher;
}

void CNodeTreeModel::fetchMore(const QModelIndex &parent)
{
    Node *node = NodeAt(parent);
    if (!node || !node->fetchable || !m_fetcher)
        return;
    // Fetched once: the fetcher's rows stay until the row's owner takes them away.
    node->fetchable = false;
    // The mark is cleared before this call, so a view that asks again while rows are being
    // inserted does not start a second fetch.
    m_fetcher(node);
}

QVariant CNodeTreeModel::data(const QModelIndex &index, int role) const
{
    // Tested before NodeAt, which finds no node for a listed row and would leave it blank.
    if (const Node *lister = ListerOf(index)) {
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole: return lister->listed->Text(row);
        case Qt::ToolTipRole: {
            const QString tip = lister->listed->ToolTip(row);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        case Qt::ForegroundRole: return lister->listed->Dimmed(row) ? QVariant(m_unavailableBrush) : QVariant();
        default: return {};
        }
    }
    const Node *node = NodeAt(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(node->text);
    case Qt::DecorationRole:
        if (const Picture *picture = PictureOf(node->picture); picture && !picture->icon.isNull())
            return picture->icon;
        return {};
    case Qt::ToolTipRole:
        return node->toolTip.empty() ? QVariant() : QVariant(QString::fromUtf8(node->toolTip));
    case Qt::ForegroundRole:
        // Shown greyed, as the style shows disabled text.
        return node->unavailable ? QVariant(m_unavailableBrush) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags CNodeTreeModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the root, so a drop outside the rows is allowed.
    if (!index.isValid() || index.model() != this)
        return Qt::ItemIsDropEnabled;
    // A row without children says so, until it gets some.
    const auto *parent = static_cast<const Node *>(index.internalPointer());
    if (parent && parent->listed)
        return kListedRowFlags;
    const Node *node = NodeAt(index);
    // HasRows also counts a row still to be fetched, which therefore does not get the childless
    // flag.
    return node && HasRows(*node) ? kRowFlags : kRowFlags | Qt::ItemNeverHasChildren;
}
