/*
 * Keeps the visible part of a node tree as the flat list m_rows, in step with the tree through its
 * signals. m_expanded holds, for each expanded node, how many rows it shows below itself, so a
 * node's whole block is its own row plus that count. Each change first finds its rows, corrects
 * the counts upwards with AddShown(), and then edits m_rows between the begin and end calls that
 * views rely on. Data and flags are not copied but read from the tree through TreeIndexOf().
 */
#include "framework/widgets/shownrowsmodel.h"

#include <algorithm>

CShownRowsModel::CShownRowsModel(CNodeTreeModel &tree, QObject *parent) : QAbstractListModel(parent), m_tree(tree)
{
    // Insertions are handled once the new children can be read; removals and moves beforehand,
    // while the children still stand at their old places.
    connect(&m_tree, &QAbstractItemModel::rowsInserted, this, &CShownRowsModel::OnRowsInserted);
    connect(&m_tree, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CShownRowsModel::OnRowsAboutToBeRemoved);
    connect(&m_tree, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &parent, int, int) { OnRowsRemoved(parent); });
    connect(&m_tree, &QAbstractItemModel::rowsAboutToBeMoved, this, &CShownRowsModel::OnRowsAboutToBeMoved);
    connect(&m_tree, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) { OnDataChanged(topLeft, bottomRight); });
    // The reset here spans the tree's own: m_rows is filled with the new nodes before
    // endResetModel() lets views read it again.
    connect(&m_tree, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&m_tree, &QAbstractItemModel::modelReset, this, [this] {
        FillTopLevel();
        endResetModel();
    });
    FillTopLevel();
}

CShownRowsModel::Node *CShownRowsModel::NodeAt(const QModelIndex &index) const
{
    const Row *row = RowAt(index);
    return row && row->listed < 0 ? row->node : nullptr;
}

bool CShownRowsModel::IsShown(const Node *node) const
{
    // One closed node anywhere above is enough to hide the node, even when the nodes between are
    // still in m_expanded.
    for (const Node *above = node ? node->parent : nullptr; above; above = above->parent)
        if (!IsExpanded(above))
            return false;
    return node != nullptr;
}

int CShownRowsModel::RowOf(const Node *node) const
{
    if (!IsShown(node))
        return -1;
    const int count = static_cast<int>(m_rows.size());
    // Listed rows carry the pointer of the node that lists them, so the pointer alone would also
    // match those.
    const auto holds = [&](int row) { return m_rows[row].node == node && m_rows[row].listed < 0; };
    // The list may have shrunk since the guess was stored. With no rows the guess is 0 and the
    // loop does not run.
    const int guess = std::clamp(node->shownGuess, 0, std::max(count - 1, 0));
    // Outwards from where the node was last: a change before it moves it by a few rows.
    for (int distance = 0; distance < count; ++distance) {
        // With a guess of 5 and the node now at 7, rows 5, then 4 and 6, then 3 and 7 are tried.
        // The row found becomes the next guess.
        const int before = guess - distance;
        const int after = guess + distance;
        if (before < 0 && after >= count)
            break;
        if (before >= 0 && holds(before)) {
            node->shownGuess = before;
            return before;
        }
        if (after < count && holds(after)) {
            node->shownGuess = after;
            return after;
        }
    }
    return -1;
}

QModelIndex CShownRowsModel::IndexOf(const Node *node) const
{
    const int row = RowOf(node);
    return row < 0 ? QModelIndex() : index(row, 0);
}

QModelIndex CShownRowsModel::TreeIndexOf(const QModelIndex &index) const
{
    const Row *row = RowAt(index);
    if (!row)
        return {};
    if (row->listed < 0)
        return m_tree.IndexOf(row->node);
    // A listed row has no node of its own: in the tree it is the child numbered listed under its
    // lister.
    return m_tree.index(row->listed, 0, m_tree.IndexOf(row->node));
}

int CShownRowsModel::ShownBelow(const Node *node) const
{
    const auto found = m_expanded.find(node);
    return found == m_expanded.end() ? 0 : found->second;
}

void CShownRowsModel::AddShown(Node *from, int delta)
{
    // An expanded node counts the rows of its expanded descendants; a closed one ends it.
    for (Node *node = from; node; node = node->parent) {
        // Expanded nodes beneath a closed one still get their counts corrected, so they are right
        // when the closed one opens again.
        const auto found = m_expanded.find(node);
        if (found == m_expanded.end())
            return;
        found->second += delta;
    }
}

int CShownRowsModel::StartOfChild(const Node *parent, int position) const
{
    // Listed rows cannot be expanded, so each takes one row and its place is plain arithmetic.
    if (parent && parent->listed)
        return RowOf(parent) + 1 + position;
    const auto &children = m_tree.ChildrenOf(parent);
    if (position < static_cast<int>(children.size()))
        return RowOf(children[position].get());
    if (!parent)
        return static_cast<int>(m_rows.size());
    // Past the last child comes the end of the parent's block: a parent at row 4 showing 6 rows
    // gives 4 + 1 + 6 = 11.
    return RowOf(parent) + 1 + ShownBelow(parent);
}

void CShownRowsModel::Collect(Node *node, int depth, std::vector<Row> &rows) const
{
    if (node->listed) {
        const int count = node->listed->Count();
        for (int i = 0; i < count; ++i)
            rows.push_back({node, i, depth});
        return;
    }
    for (const auto &child : node->children) {
        child->shownGuess = static_cast<int>(rows.size()); // near enough to be found
        rows.push_back({child.get(), -1, depth});
        // Descends into nodes left expanded from before, so opening a node brings back its earlier
        // shape in the same insertion.
        if (IsExpanded(child.get()))
            Collect(child.get(), depth + 1, rows);
    }
}

bool CShownRowsModel::Expand(Node *node)
{
    if (!node || IsExpanded(node))
        return false;
    std::vector<Row> rows;
    // A hidden node gives -1: then only the counts are recorded, and its rows appear when the
    // closed node above it opens.
    const int row = RowOf(node);
    const int depth = row < 0 ? 0 : m_rows[row].depth + 1;
    Collect(node, depth, rows);
    const int count = static_cast<int>(rows.size());
    AddShown(node->parent, count);
    m_expanded.emplace(node, count);
    if (row < 0)
        return true;
    if (count > 0) {
        // Collect() counted the guesses from 0. For a node at row 4 its first child goes from 0 to
        // 5, the row it is about to take.
        for (Row &shown : rows)
            if (shown.listed < 0)
                shown.node->shownGuess += row + 1;
        beginInsertRows(QModelIndex(), row + 1, row + count);
        m_rows.insert(m_rows.begin() + row + 1, rows.begin(), rows.end());
        endInsertRows();
    }
    RowChanged(node); // its box opens
    return true;
}

bool CShownRowsModel::Collapse(Node *node)
{
    const auto found = node ? m_expanded.find(node) : m_expanded.end();
    if (found == m_expanded.end())
        return false;
    // Read before the erase, which makes found invalid. Entries of expanded descendants are left
    // in place for the next Expand().
    const int count = found->second;
    const int row = RowOf(node);
    m_expanded.erase(found);
    AddShown(node->parent, -count);
    if (row < 0)
        return true;
    // An expanded node may have no rows, and beginRemoveRows() needs a range that is not empty.
    if (count > 0) {
        beginRemoveRows(QModelIndex(), row + 1, row + count);
        m_rows.erase(m_rows.begin() + row + 1, m_rows.begin() + row + 1 + count);
        endRemoveRows();
    }
    RowChanged(node);
    return true;
}

void CShownRowsModel::Forget(const Node &node)
{
    // Visits closed children too, since expanded nodes can lie under them. The keys are addresses:
    // one left behind could make a later node at the same address look expanded.
    m_expanded.erase(&node);
    for (const auto &child : node.children)
        Forget(*child);
}

void CShownRowsModel::RowChanged(const Node *node)
{
    if (const int row = RowOf(node); row >= 0)
        emit dataChanged(index(row, 0), index(row, 0));
}

void CShownRowsModel::OnRowsInserted(const QModelIndex &parentIndex, int first, int last)
{
    Node *parent = m_tree.NodeAt(parentIndex);
    if (parent && !IsExpanded(parent)) {
        RowChanged(parent); // it may show an expand box now
        return;
    }
    const int count = last - first + 1;
    // Done even when the parent is hidden by a closed node above, as its count is used again once
    // it shows.
    AddShown(parent, count);
    if (parent && !IsShown(parent))
        return;
    // The top level counts as row -1, so that its first child comes out at row 0.
    const int parentRow = parent ? RowOf(parent) : -1;
    const int depth = parent ? m_rows[parentRow].depth + 1 : 0;
    int position = 0;
    if (first == 0)
        position = parentRow + 1;
    else if (parent && parent->listed)
        position = parentRow + 1 + first;
    else {
        const Node *before = m_tree.ChildrenOf(parent)[first - 1].get();
        // New rows go after the whole block of the sibling before them: at row 7 with 3 rows shown
        // below it, they start at 11.
        position = RowOf(before) + 1 + ShownBelow(before);
    }
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = first; i <= last; ++i) {
        if (parent && parent->listed) {
            rows.push_back({parent, i, depth});
        } else {
            Node *child = m_tree.ChildrenOf(parent)[i].get();
            child->shownGuess = position + (i - first);
            rows.push_back({child, -1, depth});
        }
    }
    beginInsertRows(QModelIndex(), position, position + count - 1);
    m_rows.insert(m_rows.begin() + position, rows.begin(), rows.end());
    endInsertRows();
}

void CShownRowsModel::OnRowsAboutToBeRemoved(const QModelIndex &parentIndex, int first, int last)
{
    Node *parent = m_tree.NodeAt(parentIndex);
    const bool listed = parent && parent->listed;
    // The rows shown below the removed children go too: two children, one of them showing 3 rows,
    // make 5. This has to be summed before Forget() drops the counts.
    int count = last - first + 1;
    if (!listed) {
        const auto &children = m_tree.ChildrenOf(parent);
        for (int i = first; i <= last; ++i)
            count += ShownBelow(children[i].get());
    }
    const bool shown = !parent || (IsExpanded(parent) && IsShown(parent));
    const int start = shown ? StartOfChild(parent, first) : -1;
    if (parent)
        AddShown(parent, -count);
    // Runs for hidden parents as well, because nodes beneath them may be expanded. With nothing
    // expanded the walk through the subtree is spared.
    if (!listed && !m_expanded.empty()) {
        const auto &children = m_tree.ChildrenOf(parent);
        for (int i = first; i <= last; ++i)
            Forget(*children[i]);
    }
    if (start < 0)
        return;
    beginRemoveRows(QModelIndex(), start, start + count - 1);
    m_rows.erase(m_rows.begin() + start, m_rows.begin() + start + count);
    endRemoveRows();
}

void CShownRowsModel::OnRowsRemoved(const QModelIndex &parentIndex)
{
    if (const Node *parent = m_tree.NodeAt(parentIndex))
        RowChanged(parent); // it may have lost its expand box
}

void CShownRowsModel::OnRowsAboutToBeMoved(const QModelIndex &parentIndex, int first, int last, const QModelIndex &,
                                           int destination)
{
    const Node *parent = m_tree.NodeAt(parentIndex);
    if (parent && (!IsExpanded(parent) || !IsShown(parent)))
        return;
    const auto &children = m_tree.ChildrenOf(parent);
    const int from = RowOf(children[first].get());
    const Node *lastMoved = children[last].get();
    // One past the block that moves: the last moved node and all it shows, so that expanded rows
    // travel with their node.
    const int end = RowOf(lastMoved) + 1 + ShownBelow(lastMoved);
    const int to = StartOfChild(parent, destination);
    // A target from the block's start to its end changes nothing, and beginMoveRows() refuses such
    // a move.
    if (from < 0 || to < 0 || (to >= from && to <= end))
        return;
    // The tree's move comes after this one; the rows here name nodes only, not places.
    beginMoveRows(QModelIndex(), from, end - 1, QModelIndex(), to);
    // With from 2, end 4 and to 7, rows 4 to 6 slide up to 2 to 4 and the moved pair lands at 5
    // and 6. As in beginMoveRows(), to is counted before the move.
    if (to < from)
        std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + end);
    else
        std::rotate(m_rows.begin() + from, m_rows.begin() + end, m_rows.begin() + to);
    endMoveRows();
}

void CShownRowsModel::OnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (const Node *lister = m_tree.ListerOf(topLeft)) {
        if (!IsExpanded(lister))
            return;
        const int base = RowOf(lister) + 1;
        // A hidden lister has row -1 and so base 0, and nothing is reported.
        if (base > 0)
            emit dataChanged(index(base + topLeft.row(), 0), index(base + bottomRight.row(), 0));
        return;
    }
    const int first = RowOf(m_tree.NodeAt(topLeft));
    if (first < 0)
        return;
    // Rows shown below the nodes in between fall into the range and are reported as changed too.
    const int last = std::max(first, RowOf(m_tree.NodeAt(bottomRight)));
    emit dataChanged(index(first, 0), index(last, 0));
}

void CShownRowsModel::FillTopLevel()
{
    // The tree's top level, none of it expanded.
    m_expanded.clear();
    m_rows.clear();
    const auto &top = m_tree.ChildrenOf(nullptr);
    m_rows.reserve(top.size());
    for (const auto &node : top) {
        node->shownGuess = static_cast<int>(m_rows.size());
        m_rows.push_back({node.get(), -1, 0});
    }
}

int CShownRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CShownRowsModel::data(const QModelIndex &index, int role) const
{
    return m_tree.data(TreeIndexOf(index), role);
}

Qt::ItemFlags CShownRowsModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the area outside the rows; this flag lets a drop be taken
    // there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return m_tree.flags(TreeIndexOf(index));
}
