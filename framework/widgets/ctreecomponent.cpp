#include "framework/widgets/ctreecomponent.h"

#include "framework/widgets/treeaccessible.h"
#include "framework/widgets/treerowdelegate.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

bool ValidEntry(const NodeItemList *list, int entry)
{
    return list && entry >= 0 && entry < static_cast<int>(list->entries.size());
}

} // namespace

CTreeComponent::CTreeComponent(QWidget *parent) : QTableView(parent), m_model(new CNodeTreeModel(this))
{
    InstallTreeAccessibility();
    m_model->SetUnavailableBrush(palette().brush(QPalette::Disabled, QPalette::Text));
    // Before the shown rows hear of a removal: the current row is placed as in a tree.
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CTreeComponent::KeepCurrentOffRemoved);
    m_shown = new CShownRowsModel(*m_model, this);
    m_nIndentation = style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this);
    setModel(m_shown);
    setItemDelegate(new CTreeRowDelegate(*this, *this));
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The column is as wide as the rows in view need: measuring every row of a long list
    // at each change would dominate the cost of showing it.
    horizontalHeader()->setResizeContentsPrecision(0);
    UpdateRowHeight();

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CTreeComponent::OnCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_nHeld > 0)
            m_bHeldSelectionChanged = true;
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        m_bDoubleClicked = true;
        Notify(kNotifyItemActivated);
    });
    connect(m_shown, &QAbstractItemModel::rowsInserted, this, [this] { UpdateRowHeight(); });
}

void CTreeComponent::UpdateRowHeight()
{
    // The rows are of one height: that of the first row, as a tree of uniform rows takes it.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = m_shown->index(0, 0);
    int height = itemDelegate()->sizeHint(option, first).height();
    if (!first.isValid())
        height = std::max(fontMetrics().height() + 2, iconSize().height() + 2);
    if (height > 0 && verticalHeader()->defaultSectionSize() != height) {
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(height);
    }
}

void CTreeComponent::OnCurrentChanged()
{
    if (m_nDeleting > 0)
        return;
    if (m_nHeld > 0)
        m_bHeldCurrentChanged = true;
    else
        Notify(kNotifyItemSelected);
}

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

CTreeComponent::~CTreeComponent()
{
    // The rows go with the widget; nothing may be told about them any more.
    ++m_nDeleting;
    disconnect(this, &CTreeComponent::Notified, nullptr, nullptr);
    disconnect(this, &CTreeComponent::KeyPressed, nullptr, nullptr);
}

int CTreeComponent::Notify(int code)
{
    switch (code) {
    case kNotifyItemSelected:
    case kNotifyItemActivated:
    case kNotifyItemExpanded:
    case kNotifyItemCollapsed:
    {
        int answer = 0;
        emit Notified(code, &answer);
        return answer;
    }
    default:
        return 0;
    }
}

// Item lists ---------------------------------------------------------------------------

NodeItemList *CTreeComponent::CreateItemList(int count)
{
    auto list = std::make_unique<NodeItemList>();
    list->entries.resize(static_cast<size_t>(std::max(count, 0)));
    m_lists.push_back(std::move(list));
    return m_lists.back().get();
}

void CTreeComponent::SetListItemText(NodeItemList *list, int entry, const std::string &text)
{
    if (ValidEntry(list, entry))
        list->entries[entry].text = text;
}

void CTreeComponent::SetListItemPicture(NodeItemList *list, int entry, NodePicture picture)
{
    if (ValidEntry(list, entry))
        list->entries[entry].picture = picture;
}

void CTreeComponent::SetListItemData(NodeItemList *list, int entry, void *data)
{
    if (ValidEntry(list, entry))
        list->entries[entry].data = data;
}

void CTreeComponent::SetListItemToolTip(NodeItemList *list, int entry, const std::string &toolTip)
{
    if (ValidEntry(list, entry))
        list->entries[entry].toolTip = toolTip;
}

NodeItem CTreeComponent::GetListItem(NodeItemList *list, int entry) const
{
    return ValidEntry(list, entry) ? list->entries[entry].item : 0;
}

void CTreeComponent::FreeItemList(NodeItemList *list)
{
    std::erase_if(m_lists, [list](const auto &owned) { return owned.get() == list; });
}

void CTreeComponent::InsertRows(Node *parent, int position, int count, NodeItemList *list, bool expandParent)
{
    if (!list)
        return;
    count = std::clamp(count, 0, static_cast<int>(list->entries.size()));
    std::vector<NodeItemList::Entry> entries(list->entries.begin(), list->entries.begin() + count);
    m_model->Insert(parent, position, entries);
    for (int i = 0; i < count; ++i)
        list->entries[i].item = entries[i].item;
    if (parent && count > 0 && expandParent)
        ExpandNode(parent); // nothing when it is open already
}

void CTreeComponent::InsertItems(NodeItem parent, int count, NodeItemList *list)
{
    if (parent == 0) {
        InsertRows(nullptr, GetItemCount(), count, list);
    } else if (Node *row = m_model->NodeOf(parent)) {
        InsertRows(row, static_cast<int>(row->children.size()), count, list);
    }
}

void CTreeComponent::InsertItemsAt(int position, int count, NodeItemList *list)
{
    InsertRows(nullptr, position, count, list);
}

void CTreeComponent::InsertChildItemsAt(NodeItem parent, int position, int count, NodeItemList *list)
{
    if (parent == 0)
        InsertRows(nullptr, position, count, list);
    else if (Node *row = m_model->NodeOf(parent))
        InsertRows(row, position, count, list);
}

// Pictures -----------------------------------------------------------------------------

NodePicture CTreeComponent::AddPicture(int tag, int bitmap)
{
    CNodeTreeModel::Picture picture;
    picture.tag = tag;
    if (m_pictureSource)
        picture.icon = m_pictureSource(bitmap);
    return m_model->AddPicture(std::move(picture));
}

NodePicture CTreeComponent::AddExpandPicture(int collapsedBitmap, int expandedBitmap)
{
    CNodeTreeModel::Picture picture;
    if (m_pictureSource) {
        picture.icon = m_pictureSource(collapsedBitmap);
        picture.expandedIcon = m_pictureSource(expandedBitmap);
    }
    const NodePicture handle = m_model->AddPicture(std::move(picture));
    if (m_expandPicture == 0)
        m_expandPicture = handle;
    return handle;
}

QIcon CTreeComponent::PictureIcon(NodePicture picture) const
{
    const CNodeTreeModel::Picture *registered = m_model->PictureOf(picture);
    return registered ? registered->icon : QIcon();
}

int CTreeComponent::PictureTag(NodePicture picture) const
{
    const CNodeTreeModel::Picture *registered = m_model->PictureOf(picture);
    return registered ? registered->tag : -1;
}

void CTreeComponent::SetPictureSize(int slot, int width, int height)
{
    // A row has one picture slot here; slot 1 (a second picture before the text) is
    // not used by any display of the program.
    if (slot == 0 && width > 0 && height > 0) {
        setIconSize(QSize(width, height));
        UpdateRowHeight();
    }
}

// Items --------------------------------------------------------------------------------

NodeItem CTreeComponent::ItemOf(const QModelIndex &row) const
{
    const Node *node = m_shown->NodeAt(row);
    return node ? node->item : 0;
}

QModelIndex CTreeComponent::IndexOf(NodeItem item) const
{
    return m_shown->IndexOf(m_model->NodeOf(item));
}

CTreeComponent::Node *CTreeComponent::TopAt(int index) const
{
    const auto &rows = m_model->ChildrenOf(nullptr);
    return index >= 0 && index < static_cast<int>(rows.size()) ? rows[index].get() : nullptr;
}

void *CTreeComponent::GetItemData(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row ? row->data : nullptr;
}

NodeItem CTreeComponent::GetCurrentItem() const
{
    return ItemOf(currentIndex());
}

NodeItem CTreeComponent::GetItemAt(int index) const
{
    const Node *row = TopAt(index);
    return row ? row->item : 0;
}

int CTreeComponent::GetItemIndex(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row && !row->parent ? m_model->RowOf(row) : -1;
}

std::string CTreeComponent::GetItemText(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row ? row->text : std::string();
}

std::string CTreeComponent::GetItemToolTip(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row ? row->toolTip : std::string();
}

std::string CTreeComponent::GetItemTextAt(int index) const
{
    return GetItemText(GetItemAt(index));
}

void CTreeComponent::SetItemTextAt(int index, const std::string &text)
{
    if (Node *row = TopAt(index)) {
        row->text = text;
        m_model->Changed(row);
    }
}

NodePicture CTreeComponent::GetItemPicture(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row ? row->picture : 0;
}

void CTreeComponent::SetItemPictureAt(int index, NodePicture picture)
{
    if (Node *row = TopAt(index)) {
        row->picture = picture;
        m_model->Changed(row);
    }
}

void CTreeComponent::SelectItemAt(int index)
{
    if (const Node *row = TopAt(index))
        setCurrentIndex(m_shown->IndexOf(row));
}

void CTreeComponent::ClearCurrentItem()
{
    clearSelection();
    // An invalid current index also tells the view that the current row was set, so that
    // taking the focus does not make the first row current.
    setCurrentIndex(QModelIndex());
}

void CTreeComponent::EnsureVisibleAt(int index)
{
    if (const Node *row = TopAt(index))
        scrollTo(m_shown->IndexOf(row));
}

void CTreeComponent::SetItemSelected(NodeItem item, bool selected)
{
    const QModelIndex row = IndexOf(item);
    if (row.isValid())
        selectionModel()->select(row, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void CTreeComponent::SetItemUnavailable(NodeItem item, bool unavailable)
{
    if (Node *row = m_model->NodeOf(item); row && row->unavailable != unavailable) {
        row->unavailable = unavailable;
        m_model->Changed(row);
    }
}

bool CTreeComponent::IsItemUnavailable(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row && row->unavailable;
}

NodeItem CTreeComponent::GetFirstChild(NodeItem item) const
{
    return GetChildAt(item, 0);
}

NodeItem CTreeComponent::GetNextSibling(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    if (!row)
        return 0;
    const auto &siblings = m_model->ChildrenOf(row->parent);
    const int next = m_model->RowOf(row) + 1;
    return next > 0 && next < static_cast<int>(siblings.size()) ? siblings[next]->item : 0;
}

int CTreeComponent::GetChildCount(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row ? static_cast<int>(row->children.size()) : 0;
}

NodeItem CTreeComponent::GetChildAt(NodeItem item, int index) const
{
    const Node *row = m_model->NodeOf(item);
    if (!row || index < 0 || index >= static_cast<int>(row->children.size()))
        return 0;
    const Node &child = *row->children[index];
    child.rowGuess = index; // a caller that goes on to name the row by its handle finds it at once
    return child.item;
}

void CTreeComponent::DeleteRow(Node *row)
{
    ++m_nDeleting;
    m_model->Remove(row->parent, m_model->RowOf(row), 1);
    --m_nDeleting;
}

void CTreeComponent::DeleteItem(NodeItem item)
{
    if (Node *row = m_model->NodeOf(item))
        DeleteRow(row);
}

void CTreeComponent::DeleteItemAt(int index)
{
    if (Node *row = TopAt(index))
        DeleteRow(row);
}

void CTreeComponent::DeleteChildren(NodeItem item)
{
    Node *row = m_model->NodeOf(item);
    if (!row)
        return;
    ++m_nDeleting;
    m_model->Remove(row, 0, static_cast<int>(row->children.size())); // one removal, not one per row
    --m_nDeleting;
}

void CTreeComponent::DeleteAllItems()
{
    ++m_nDeleting;
    m_model->RemoveAll();
    --m_nDeleting;
}

void CTreeComponent::SetItemText(NodeItem item, const std::string &text)
{
    if (Node *row = m_model->NodeOf(item); row && row->text != text) {
        row->text = text;
        m_model->Changed(row);
    }
}

void CTreeComponent::SetItemPicture(NodeItem item, NodePicture picture)
{
    if (Node *row = m_model->NodeOf(item); row && row->picture != picture) {
        row->picture = picture;
        m_model->Changed(row);
    }
}

void CTreeComponent::SetItemToolTip(NodeItem item, const std::string &toolTip)
{
    if (Node *row = m_model->NodeOf(item); row && row->toolTip != toolTip) {
        row->toolTip = toolTip;
        m_model->Changed(row);
    }
}

void CTreeComponent::SelectItem(NodeItem item)
{
    // As a tree scrolls to a row: the rows above it are expanded first.
    Node *node = m_model->NodeOf(item);
    if (!node)
        return;
    std::vector<Node *> above;
    for (Node *parent = node->parent; parent; parent = parent->parent)
        above.push_back(parent);
    for (auto parent = above.rbegin(); parent != above.rend(); ++parent)
        ExpandNode(*parent);
    const QModelIndex row = IndexOf(item);
    if (!row.isValid())
        return;
    setCurrentIndex(row);
    scrollTo(row);
}

void CTreeComponent::SetFetcher(std::function<void(NodeItem item)> fetcher)
{
    if (!fetcher) {
        m_model->SetFetcher({});
        return;
    }
    m_model->SetFetcher([fetcher = std::move(fetcher)](Node *node) { fetcher(node->item); });
}

void CTreeComponent::SetItemFetchable(NodeItem item, bool fetchable)
{
    Node *row = m_model->NodeOf(item);
    if (!row || row->fetchable == fetchable)
        return;
    m_model->SetFetchable(row, fetchable);
}

bool CTreeComponent::IsItemFetchable(NodeItem item) const
{
    const Node *row = m_model->NodeOf(item);
    return row && row->fetchable;
}

void CTreeComponent::SetItemListedRows(NodeItem item, std::shared_ptr<const CListedRows> rows)
{
    Node *row = m_model->NodeOf(item);
    if (!row)
        return;
    m_model->SetListedRows(row, std::move(rows));
}

void CTreeComponent::InsertFetchedItems(NodeItem parent, int count, NodeItemList *list)
{
    if (Node *row = m_model->NodeOf(parent))
        InsertRows(row, 0, count, list, false);
}

bool CTreeComponent::MoveItem(NodeItem item, int position)
{
    return m_model->Move(m_model->NodeOf(item), position);
}

int CTreeComponent::QueryCount() const
{
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

void CTreeComponent::TellExpandedState(const Node *node)
{
    const int row = m_shown->RowOf(node);
    if (!QAccessible::isActive() || row < 0)
        return;
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(CTreeAccessible::ChildOfRow(row));
    QAccessible::updateAccessibility(&event);
}

void CTreeComponent::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(CTreeAccessible::ChildOfRow(current.row()));
        QAccessible::updateAccessibility(&event);
    }
    // Not the table's own: it would name the row as a table's cell among header cells.
    QAbstractItemView::currentChanged(current, previous);
}

void CTreeComponent::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (QAccessible::isActive()) {
        for (const auto &[indexes, type] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                            std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
            for (const QModelIndex &index : indexes) {
                QAccessibleEvent event(this, type);
                event.setChild(CTreeAccessible::ChildOfRow(index.row()));
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Events -------------------------------------------------------------------------------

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

int CTreeComponent::VirtualKeyCode(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as the letters' and digits' upper-case ASCII
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
    }
}
