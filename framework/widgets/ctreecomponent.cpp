/*
 * Presents a tree of nodes in a flat table view. The nodes live in m_model and callers name them
 * by NodeItem handles, 0 standing for none; m_shown is built on m_model and supplies the rows the
 * view displays, so a handle is turned into a node first and then into an index. Callers create a
 * NodeItemList, fill it, insert it, read the new handles from it and free it. Changes of the
 * current row and double clicks reach listeners through Notify, but m_nDeleting silences the
 * former during removals and m_nHeld reduces them to a flag.
 */
#include "framework/widgets/ctreecomponent.h"

#include "framework/widgets/treeaccessible.h"
#include "framework/widgets/treerowdelegate.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>

namespace {

// Guards the list setters and GetListItem: with a null list or an entry outside 0 to size - 1 the
// setters do nothing and GetListItem returns 0. A list that has been freed is not recognised, so
// its pointer must not be used again.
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
    // Created after the connection above because Qt calls slots in the order they were connected:
    // KeepCurrentOffRemoved then runs before whatever the shown rows connect to the same signal.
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
    // Rows are not measured one by one; they take the default section size, which UpdateRowHeight
    // sets.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    // Setting the mode of one section requires that section to exist, so this has to come after
    // setModel.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The column is as wide as the rows in view need: measuring every row of a long list
    // at each change would dominate the cost of showing it.
    horizontalHeader()->setResizeContentsPrecision(0);
    UpdateRowHeight();

    // setModel creates the selection model, so it must have been called by now. Another setModel
    // would bring a new selection model without these two connections.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CTreeComponent::OnCurrentChanged);
    // While notifications are held, the fact that the selection changed is kept, not which rows it
    // concerned.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_nHeld > 0)
            m_bHeldSelectionChanged = true;
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        // Set before the notification, so that code running inside it already finds the flag.
        m_bDoubleClicked = true;
        Notify(kNotifyItemActivated);
    });
    // The height is the first row's: measured again only when a first row came.
    connect(m_shown, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int) {
        if (first == 0)
            UpdateRowHeight();
    });
}

int CTreeComponent::sizeHintForColumn(int column) const
{
    // Column 0 is measured here over the rows in view, and any other column is left to the table.
    if (!model() || column != 0)
        return QTableView::sizeHintForColumn(column);
    ensurePolished();
    const int rows = m_shown->rowCount();
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    // logicalIndexAt gives -1 when no row lies at the top, which the clamp turns into 0. The inner
    // max keeps the upper bound from falling below the lower one in an empty tree, where last then
    // becomes -1 and the loop does not run.
    const int first = std::clamp(verticalHeader()->logicalIndexAt(0), 0, std::max(0, rows - 1));
    // The 2 covers rows cut off at the top and the bottom. With a viewport of 200 and rows of 20
    // this is 12, so from first row 5 the rows 5 to 17 are measured, if there are that many.
    const int inView = viewport()->height() / rowHeight + 2;
    const int last = std::min(rows - 1, first + inView);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_shown->index(row, 0);
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    // One pixel more for the grid line, when there is one.
    return showGrid() ? hint + 1 : hint;
}

void CTreeComponent::UpdateRowHeight()
{
    // The rows are of one height: that of the first row, as a tree of uniform rows takes it.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = m_shown->index(0, 0);
    int height = itemDelegate()->sizeHint(option, first).height();
    // An empty tree has no row to measure, so the height comes from the font and the icon,
    // whichever is taller: a font of 15 and an icon of 16 give 18.
    if (!first.isValid())
        height = std::max(fontMetrics().height() + 2, iconSize().height() + 2);
    // An unchanged height is left alone, which spares the header a new layout of its sections.
    if (height > 0 && verticalHeader()->defaultSectionSize() != height) {
        // The minimum goes down first, so that the header's own, which comes from the style and
        // the font, cannot stand above a small row height.
        verticalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setDefaultSectionSize(height);
    }
}

void CTreeComponent::OnCurrentChanged()
{
    // Tested before the held state: a change caused by a removal is dropped entirely, neither told
    // nor remembered, whereas a held one leaves a flag behind.
    if (m_nDeleting > 0)
        return;
    if (m_nHeld > 0)
        m_bHeldCurrentChanged = true;
    else
        Notify(kNotifyItemSelected);
}

CTreeComponent::~CTreeComponent()
{
    // The rows go with the widget; nothing may be told about them any more.
    ++m_nDeleting;
    disconnect(this, &CTreeComponent::Notified, nullptr, nullptr);
    disconnect(this, &CTreeComponent::KeyPressed, nullptr, nullptr);
}

// Emits one of the four known codes and returns what the listener wrote through the pointer, or 0
// when nobody wrote anything. The pointer leads to a local variable, so a listener must be
// connected directly; a queued slot would run after the variable is gone. Other codes are not
// emitted and give 0.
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
    // m_lists owns the list until FreeItemList. Since it holds pointers, the returned address
    // stays good when more lists are added. A negative count gives an empty list.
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
    // The handle is there once the list has been inserted, because InsertRows writes it back.
    return ValidEntry(list, entry) ? list->entries[entry].item : 0;
}

void CTreeComponent::FreeItemList(NodeItemList *list)
{
    // Searches by address, so null or a pointer that is not in m_lists removes nothing. Rows
    // inserted from the list remain, as the model was given copies of the entries.
    std::erase_if(m_lists, [list](const auto &owned) { return owned.get() == list; });
}

void CTreeComponent::InsertRows(Node *parent, int position, int count, NodeItemList *list, bool expandParent)
{
    if (!list)
        return;
    // Limits the count to what the list holds: 5 asked of a list of 3 inserts 3, and a negative
    // count inserts none. The model then works on copies of those entries.
    count = std::clamp(count, 0, static_cast<int>(list->entries.size()));
    std::vector<NodeItemList::Entry> entries(list->entries.begin(), list->entries.begin() + count);
    m_model->Insert(parent, position, entries);
    // Brings the handles of the new rows back into the caller's list for GetListItem. Inserting
    // the same list a second time replaces them with the newer ones.
    for (int i = 0; i < count; ++i)
        list->entries[i].item = entries[i].item;
    if (parent && count > 0 && expandParent)
        ExpandNode(parent); // nothing when it is open already
}

// Appends after the existing children, or after the last top-level row when parent is 0. A parent
// that NodeOf does not find inserts nothing and leaves the handles in the list as they were.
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
    // Without a picture source the picture is still registered, with its tag and an empty icon, so
    // the handle can be used all the same.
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
    // The first pair registered stays in m_expandPicture; later ones get their own handles but do
    // not take its place.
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
    // -1 tells an unregistered picture from one whose tag is 0.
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
    // The index can be invalid, so SelectItem and SetItemSelected test it before use.
    return m_shown->IndexOf(m_model->NodeOf(item));
}

CTreeComponent::Node *CTreeComponent::TopAt(int index) const
{
    // The index counts top-level nodes, not displayed rows. When the first node is open and shows
    // two children, index 1 is still the second top-level node, although it is displayed in row 3.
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
    // A position is given for top-level nodes alone; a child gets -1, just like an unknown handle.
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
        // The node is written directly, so the model has to be told before the view can show the
        // new text. The same holds wherever a field of a row is set here.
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
    // When a row was current, the two calls here end in OnCurrentChanged with no current item, so
    // a listener must expect GetCurrentItem to return 0.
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
    // Changes the selection and not the current row, so no item-selected notification follows from
    // it.
    if (row.isValid())
        selectionModel()->select(row, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void CTreeComponent::SetItemUnavailable(NodeItem item, bool unavailable)
{
    // A state that is already set is not reported again, so repeated calls cost no repaint.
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
    // The last sibling has no next one and gives 0. The lower bound also turns away a RowOf result
    // of -1, which would otherwise lead to the first sibling.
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
    // The view may move its current row while the rows go, and the counter keeps OnCurrentChanged
    // quiet meanwhile. Whoever deletes must therefore ask for the current item afterwards instead
    // of waiting for a notification. A counter, unlike a flag, also survives removals inside one
    // another. The row pointer must not be used after Remove.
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
    // Collected from the nearest parent upwards and then walked backwards, so that the outermost
    // opens first. For C inside B inside A the vector holds B, A, and A is expanded before B.
    std::vector<Node *> above;
    for (Node *parent = node->parent; parent; parent = parent->parent)
        above.push_back(parent);
    for (auto parent = above.rbegin(); parent != above.rend(); ++parent)
        ExpandNode(*parent);
    // Looked up after the expansion, because opening the parents changes which rows are shown and
    // where. If the row is still not shown, the current row stays as it was.
    const QModelIndex row = IndexOf(item);
    if (!row.isValid())
        return;
    setCurrentIndex(row);
    scrollTo(row);
}

void CTreeComponent::SetFetcher(std::function<void(NodeItem item)> fetcher)
{
    // An empty function has to be passed on as an empty one. The wrapper below is always callable,
    // so the model would take it for a real fetcher, and calling the empty function inside it
    // would throw.
    if (!fetcher) {
        m_model->SetFetcher({});
        return;
    }
    // The model deals in nodes and the caller in handles; the wrapper translates and keeps its own
    // copy of the caller's function.
    m_model->SetFetcher([fetcher = std::move(fetcher)](Node *node) { fetcher(node->item); });
}

void CTreeComponent::SetItemFetchable(NodeItem item, bool fetchable)
{
    Node *row = m_model->NodeOf(item);
    if (!row || row->fetchable == fetchable)
        return;
    // Goes through the model instead of writing the field here, unlike the unavailable state.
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
    // Fetched rows go in before any existing children, and the false keeps this call from
    // expanding the parent, which InsertItems may do.
    if (Node *row = m_model->NodeOf(parent))
        InsertRows(row, 0, count, list, false);
}

bool CTreeComponent::MoveItem(NodeItem item, int position)
{
    return m_model->Move(m_model->NodeOf(item), position);
}

int CTreeComponent::QueryCount() const
{
    // Counts selected cells, which equals the number of rows as long as the model has one column.
    return static_cast<int>(selectionModel()->selectedIndexes().size());
}

void CTreeComponent::TellExpandedState(const Node *node)
{
    const int row = m_shown->RowOf(node);
    if (!QAccessible::isActive() || row < 0)
        return;
    // In a state change event the bits name the states that changed, not their new values. Opening
    // or closing a node changes both, so both are set whichever way it went.
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(CTreeAccessible::ChildOfRow(row));
    QAccessible::updateAccessibility(&event);
}

void CTreeComponent::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Assistive programs are told of the row as the new focus only when the tree itself has the
    // keyboard focus; otherwise the focus would seem to jump here from another widget.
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
        // Added and removed rows take the same path, differing in the event's type, with one event
        // for each index.
        for (const auto &[indexes, type] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                            std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
            for (const QModelIndex &index : indexes) {
                QAccessibleEvent event(this, type);
                event.setChild(CTreeAccessible::ChildOfRow(index.row()));
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    // Passes over the table's own version, which would announce the same rows a second time as
    // table cells.
    QAbstractItemView::selectionChanged(selected, deselected);
}

// Events -------------------------------------------------------------------------------

int CTreeComponent::VirtualKeyCode(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as the letters' and digits' upper-case ASCII
    // Both ranges are consecutive, so the distance from F1 is added: F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: return 0x09;
    // Return and the keypad's Enter share a code, so a receiver of the code cannot tell them
    // apart.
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
    // 0 stands for a key that has no code in this table.
    default: return 0;
    }
}
