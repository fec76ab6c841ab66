#include "framework/widgets/ctreecomponent.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

bool ValidEntry(const NodeItemList *list, int entry)
{
    return list && entry >= 0 && entry < static_cast<int>(list->entries.size());
}

// Every row as high as a row with a picture, also those without one: the rows can then be
// taken as equally high, which spares measuring each of a long list.
class CRowDelegate : public QStyledItemDelegate {
public:
    explicit CRowDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), m_view->iconSize().height() + 2));
        return size;
    }

private:
    QAbstractItemView *m_view;
};

} // namespace

CTreeComponent::CTreeComponent(QWidget *parent) : QTreeView(parent), m_model(new CNodeTreeModel(this))
{
    m_model->SetUnavailableBrush(palette().brush(QPalette::Disabled, QPalette::Text));
    setModel(m_model);
    setItemDelegate(new CRowDelegate(this));
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The column is as wide as the rows in view need: measuring every row of a long list
    // at each change would dominate the cost of showing it.
    header()->setResizeContentsPrecision(0);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &CTreeComponent::OnCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_nHeld > 0)
            m_bHeldSelectionChanged = true;
    });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Notify(kNotifyItemActivated);
    });
    connect(this, &QTreeView::expanded, this, [this] { Notify(kNotifyItemExpanded); });
    connect(this, &QTreeView::collapsed, this, [this] { Notify(kNotifyItemCollapsed); });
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
        expand(m_model->IndexOf(parent)); // nothing when it is open already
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
    if (slot == 0 && width > 0 && height > 0)
        setIconSize(QSize(width, height));
}

// Items --------------------------------------------------------------------------------

NodeItem CTreeComponent::ItemOf(const QModelIndex &row) const
{
    const Node *node = m_model->NodeAt(row);
    return node ? node->item : 0;
}

QModelIndex CTreeComponent::IndexOf(NodeItem item) const
{
    return m_model->IndexOf(m_model->NodeOf(item));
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
        setCurrentIndex(m_model->IndexOf(row));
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
        scrollTo(m_model->IndexOf(row));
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
    // The view keeps whether a row has children from its last layout.
    scheduleDelayedItemsLayout();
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
    const bool had = CNodeTreeModel::HasRows(*row);
    m_model->SetListedRows(row, std::move(rows));
    if (had != CNodeTreeModel::HasRows(*row))
        scheduleDelayedItemsLayout();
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

// Events -------------------------------------------------------------------------------

void CTreeComponent::keyPressEvent(QKeyEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeView::keyPressEvent(event); });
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

void CTreeComponent::mousePressEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeView::mousePressEvent(event); });
}

void CTreeComponent::mouseReleaseEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeView::mouseReleaseEvent(event); });
}

void CTreeComponent::mouseDoubleClickEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeView::mouseDoubleClickEvent(event); });
}

void CTreeComponent::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const Node *row = m_model->NodeAt(index);
    const CNodeTreeModel::Picture *picture = m_model->PictureOf(m_expandPicture);
    if (!picture || !row || !CNodeTreeModel::HasRows(*row)) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    // Our own plus and minus boxes in the indentation cell just before the row.
    const QIcon &box = isExpanded(index) ? picture->expandedIcon : picture->icon;
    const int side = std::min({indentation(), rect.height(), 16});
    const QRect cell(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    const QRect target(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    box.paint(painter, target);
}

void CTreeComponent::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        m_model->SetUnavailableBrush(palette().brush(QPalette::Disabled, QPalette::Text));
    QTreeView::changeEvent(event);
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
