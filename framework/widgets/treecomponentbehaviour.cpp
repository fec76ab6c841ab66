// The tree component as a tree: expanding and collapsing rows, the expand boxes' place,
// the current row when rows go, the keys and the mouse, and the accessibility events, on
// the flat view of the shown rows.
#include "framework/widgets/ctreecomponent.h"

#include "framework/widgets/treeaccessible.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

template <typename Handling> void CTreeComponent::WithSelectionNoticeHeld(Handling handling)
{
    ++m_nHeld;
    handling();
    if (--m_nHeld > 0)
        return;
    const bool changed = m_bHeldCurrentChanged || (m_bHeldSelectionChanged && currentIndex().isValid());
    m_bHeldCurrentChanged = m_bHeldSelectionChanged = false;
    if (changed && m_nDeleting == 0)
        Notify(kNotifyItemSelected);
}

// Expanding and collapsing -------------------------------------------------------------

bool CTreeComponent::ExpandNode(Node *node)
{
    if (!node || !CNodeTreeModel::HasRows(*node) || !m_shown->Expand(node))
        return false;
    // A tree fetches a row's rows once it has opened it.
    const QModelIndex row = m_model->IndexOf(node);
    if (m_model->canFetchMore(row))
        m_model->fetchMore(row);
    TellExpandedState(node);
    Notify(kNotifyItemExpanded);
    return true;
}

bool CTreeComponent::CollapseNode(Node *node)
{
    if (!node || !m_shown->IsExpanded(node))
        return false;
    // The current row does not go out of sight with the rows below the node: the node
    // becomes current.
    const int row = m_shown->RowOf(node);
    const int current = currentIndex().row();
    if (row >= 0 && current > row && m_shown->RowAt(current) && m_shown->RowAt(current)->depth > m_shown->RowAt(row)->depth) {
        bool inside = true;
        for (int between = row + 1; between < current && inside; ++between)
            inside = m_shown->RowAt(between)->depth > m_shown->RowAt(row)->depth;
        if (inside)
            setCurrentIndex(m_shown->index(row, 0));
    }
    m_shown->Collapse(node);
    TellExpandedState(node);
    Notify(kNotifyItemCollapsed);
    return true;
}

void CTreeComponent::ExpandRecursively(Node *node)
{
    if (!node)
        return;
    ExpandNode(node);
    for (size_t i = 0; i < node->children.size(); ++i)
        ExpandRecursively(node->children[i].get());
}

void CTreeComponent::ExpandQuietly(Node *node)
{
    // Below first: a node's rows are then shown in one change, with their own.
    for (const auto &child : node->children)
        ExpandQuietly(child.get());
    if (CNodeTreeModel::HasRows(*node))
        m_shown->Expand(node);
}

void CTreeComponent::expandAll()
{
    for (const auto &node : m_model->ChildrenOf(nullptr))
        ExpandQuietly(node.get());
}

void CTreeComponent::expand(const QModelIndex &index)
{
    ExpandNode(m_shown->NodeAt(index));
}

void CTreeComponent::collapse(const QModelIndex &index)
{
    CollapseNode(m_shown->NodeAt(index));
}

bool CTreeComponent::isExpanded(const QModelIndex &index) const
{
    const Node *node = m_shown->NodeAt(index);
    return node && m_shown->IsExpanded(node);
}

int CTreeComponent::IndentOf(const QModelIndex &index) const
{
    const CShownRowsModel::Row *row = m_shown->RowAt(index);
    const int levels = (row ? row->depth : 0) + (m_bRootDecorated ? 1 : 0);
    return levels * m_nIndentation;
}

bool CTreeComponent::HasRows(const QModelIndex &index) const
{
    const Node *node = m_shown->NodeAt(index);
    return node && CNodeTreeModel::HasRows(*node);
}

void CTreeComponent::setRootIsDecorated(bool decorated)
{
    if (decorated == m_bRootDecorated)
        return;
    m_bRootDecorated = decorated;
    viewport()->update();
    horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
}

const QIcon *CTreeComponent::ExpandBox(bool expanded) const
{
    const CNodeTreeModel::Picture *picture = m_model->PictureOf(m_expandPicture);
    if (!picture)
        return nullptr;
    return expanded ? &picture->expandedIcon : &picture->icon;
}

QRect CTreeComponent::BoxRect(const QModelIndex &index) const
{
    if (!HasRows(index))
        return {};
    const QRect item = visualRect(index);
    if (QTableView::visualRect(index).left() >= item.left())
        return {}; // no room before the row
    return QRect(item.left() - m_nIndentation, item.top(), m_nIndentation, item.height());
}

QRect CTreeComponent::visualRect(const QModelIndex &index) const
{
    QRect cell = QTableView::visualRect(index);
    if (cell.isValid()) {
        const int indent = std::min(IndentOf(index), cell.width());
        if (isRightToLeft())
            cell.setRight(cell.right() - indent);
        else
            cell.setLeft(cell.left() + indent);
    }
    return cell;
}

void CTreeComponent::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // The view repaints a single changed row's item only; its expand box may have changed.
    if (topLeft == bottomRight && topLeft.isValid())
        viewport()->update(QTableView::visualRect(topLeft));
}

void CTreeComponent::KeepCurrentOffRemoved(const QModelIndex &parent, int first, int last)
{
    // As a tree's selection does: the row before the removed ones among their siblings
    // becomes current, else the one after them, else none; a current row further down
    // under a removed one leaves none current. The selection is left as it is.
    QModelIndex current = m_shown->TreeIndexOf(currentIndex());
    if (!current.isValid())
        return;
    bool direct = true;
    while (current.isValid() && current.parent() != parent) {
        current = current.parent();
        direct = false;
    }
    if (!current.isValid() || current.row() < first || current.row() > last)
        return;
    QModelIndex target;
    if (direct && first > 0)
        target = m_model->index(first - 1, 0, parent);
    else if (direct && last + 1 < m_model->rowCount(parent))
        target = m_model->index(last + 1, 0, parent);
    QModelIndex shown;
    if (target.isValid()) {
        if (const Node *lister = m_model->ListerOf(target))
            shown = m_shown->index(m_shown->RowOf(lister) + 1 + target.row(), 0);
        else
            shown = m_shown->IndexOf(m_model->NodeAt(target));
    }
    selectionModel()->setCurrentIndex(shown, QItemSelectionModel::NoUpdate);
}

// Events -------------------------------------------------------------------------------

void CTreeComponent::keyPressEvent(QKeyEvent *event)
{
    WithSelectionNoticeHeld([&] {
        if (Node *node = m_shown->NodeAt(currentIndex())) {
            switch (event->key()) {
            case Qt::Key_Asterisk: ExpandRecursively(node); break;
            case Qt::Key_Plus: ExpandNode(node); break;
            case Qt::Key_Minus: CollapseNode(node); break;
            default: break;
            }
        }
        QTableView::keyPressEvent(event);
    });
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid())
        Notify(kNotifyItemActivated); // the keyboard's double-click
    // The view leaves Escape and Enter (and keys it has no use for) unaccepted, so that they
    // reach the dialog; only a slot that acted on the key keeps it here.
    if (const int key = VirtualKeyCode(event->key()); key != 0) {
        bool actedOn = false;
        emit KeyPressed(key, &actedOn);
        if (actedOn)
            event->accept();
    }
}

QModelIndex CTreeComponent::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const int count = m_shown->rowCount();
    switch (cursorAction) {
    case MoveHome: return m_shown->index(0, 0);
    case MoveEnd: return m_shown->index(count - 1, 0);
    case MoveLeft:
    case MoveRight: {
        if (!current.isValid())
            return current;
        const bool left = (cursorAction == MoveLeft) != isRightToLeft();
        Node *node = m_shown->NodeAt(current);
        QScrollBar *bar = horizontalScrollBar();
        const bool descend = style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, this);
        if (left) {
            if (node && m_shown->IsExpanded(node) && bar->value() == bar->minimum()) {
                CollapseNode(node);
                return current;
            }
            const CShownRowsModel::Row *row = m_shown->RowAt(current);
            if (descend && row && row->depth > 0) {
                const Node *above = row->listed < 0 ? row->node->parent : row->node;
                return m_shown->IndexOf(above);
            }
            bar->setValue(bar->value() - bar->singleStep());
            return current;
        }
        if (node && !m_shown->IsExpanded(node) && CNodeTreeModel::HasRows(*node)) {
            ExpandNode(node);
            return current;
        }
        if (descend && node && m_shown->IsExpanded(node)) {
            const CShownRowsModel::Row *next = m_shown->RowAt(current.row() + 1);
            if (next && next->depth > m_shown->RowAt(current)->depth)
                return m_shown->index(current.row() + 1, 0);
        }
        bar->setValue(bar->value() + bar->singleStep());
        return current;
    }
    default: return QTableView::moveCursor(cursorAction, modifiers);
    }
}

void CTreeComponent::mousePressEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] {
        // A press on a row's expand box neither makes the row current nor selects it; the
        // box opens or closes as the style says, on the press or on the release.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!BoxRect(index).contains(event->position().toPoint())) {
            QTableView::mousePressEvent(event);
            return;
        }
        if (style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr, this) == QEvent::MouseButtonPress)
            isExpanded(index) ? collapse(index) : expand(index);
    });
}

void CTreeComponent::mouseReleaseEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (!BoxRect(index).contains(event->position().toPoint())) {
            QTableView::mouseReleaseEvent(event);
            return;
        }
        if (state() == QAbstractItemView::DragSelectingState || state() == QAbstractItemView::DraggingState)
            setState(QAbstractItemView::NoState);
        if (style()->styleHint(QStyle::SH_ListViewExpand_SelectMouseType, nullptr, this) == QEvent::MouseButtonRelease)
            isExpanded(index) ? collapse(index) : expand(index);
    });
}

void CTreeComponent::mouseDoubleClickEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] {
        const QPoint position = event->position().toPoint();
        if (state() != NoState || !viewport()->rect().contains(position))
            return;
        const QModelIndex index = indexAt(position);
        if (BoxRect(index).contains(position))
            return; // the box's own clicks open and close it
        m_bDoubleClicked = false;
        const QPersistentModelIndex row = index;
        QTableView::mouseDoubleClickEvent(event);
        // A tree opens or closes a row with rows on a double-click that reached it.
        if (m_bDoubleClicked && row.isValid() && HasRows(row))
            isExpanded(row) ? collapse(row) : expand(row);
        m_bDoubleClicked = false;
    });
}

void CTreeComponent::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_model->SetUnavailableBrush(palette().brush(QPalette::Disabled, QPalette::Text));
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateRowHeight();
}
