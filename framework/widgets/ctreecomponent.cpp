#include "framework/widgets/ctreecomponent.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kItemRole = Qt::UserRole;
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kUnavailableRole = Qt::UserRole + 2;
constexpr int kPictureRole = Qt::UserRole + 3;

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

CTreeComponent::CTreeComponent(QWidget *parent) : QTreeWidget(parent)
{
    setItemDelegate(new CRowDelegate(this));
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The column is as wide as the rows in view need: measuring every row of a long list
    // at each change would dominate the cost of showing it.
    header()->setResizeContentsPrecision(0);

    connect(this, &QTreeWidget::currentItemChanged, this, &CTreeComponent::OnCurrentChanged);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_nHeld > 0)
            m_bHeldSelectionChanged = true;
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { Notify(kNotifyItemActivated); });
    connect(this, &QTreeWidget::itemExpanded, this, [this] { Notify(kNotifyItemExpanded); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this] { Notify(kNotifyItemCollapsed); });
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
    const bool changed = m_bHeldCurrentChanged || (m_bHeldSelectionChanged && currentItem());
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

QTreeWidgetItem *CTreeComponent::MakeRow(const NodeItemList::Entry &entry)
{
    auto *row = new QTreeWidgetItem; // owned by the tree once inserted
    const NodeItem item = m_nextItem++;
    row->setText(0, QString::fromUtf8(entry.text));
    if (!entry.toolTip.empty())
        row->setToolTip(0, QString::fromUtf8(entry.toolTip));
    row->setData(0, kItemRole, item);
    row->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry.data)));
    // A row without children says so, until it gets some: laying out a long list (which
    // the view does again after every row that comes or goes) then asks nothing more of
    // each row.
    row->setFlags(row->flags() | Qt::ItemNeverHasChildren);
    ApplyPicture(row, entry.picture);
    m_rows.emplace(item, row);
    return row;
}

void CTreeComponent::InsertRows(QTreeWidgetItem *parent, int position, int count, NodeItemList *list)
{
    if (!list)
        return;
    count = std::clamp(count, 0, static_cast<int>(list->entries.size()));
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < count; ++i) {
        rows.append(MakeRow(list->entries[i]));
        list->entries[i].item = ItemOf(rows.back());
    }
    if (parent) {
        // Changing a row's flags redraws it and its neighbours: only when they change.
        if (count > 0 && parent->flags().testFlag(Qt::ItemNeverHasChildren))
            parent->setFlags(parent->flags() & ~Qt::ItemNeverHasChildren);
        parent->insertChildren(std::clamp(position, 0, parent->childCount()), rows);
        parent->setExpanded(true);
    } else {
        insertTopLevelItems(std::clamp(position, 0, topLevelItemCount()), rows);
    }
}

void CTreeComponent::InsertItems(NodeItem parent, int count, NodeItemList *list)
{
    if (parent == 0) {
        InsertRows(nullptr, topLevelItemCount(), count, list);
    } else if (QTreeWidgetItem *row = RowOf(parent)) {
        InsertRows(row, row->childCount(), count, list);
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
    else if (QTreeWidgetItem *row = RowOf(parent))
        InsertRows(row, position, count, list);
}

// Pictures -----------------------------------------------------------------------------

NodePicture CTreeComponent::RegisterPicture(Picture picture)
{
    m_pictures.push_back(std::move(picture));
    return static_cast<NodePicture>(m_pictures.size());
}

NodePicture CTreeComponent::AddPicture(int tag, int bitmap)
{
    Picture picture;
    picture.tag = tag;
    if (m_pictureSource)
        picture.icon = m_pictureSource(bitmap);
    return RegisterPicture(std::move(picture));
}

NodePicture CTreeComponent::AddExpandPicture(int collapsedBitmap, int expandedBitmap)
{
    Picture picture;
    if (m_pictureSource) {
        picture.icon = m_pictureSource(collapsedBitmap);
        picture.expandedIcon = m_pictureSource(expandedBitmap);
    }
    const NodePicture handle = RegisterPicture(std::move(picture));
    if (m_expandPicture == 0)
        m_expandPicture = handle;
    return handle;
}

QIcon CTreeComponent::PictureIcon(NodePicture picture) const
{
    if (picture == 0 || picture > m_pictures.size())
        return {};
    return m_pictures[picture - 1].icon;
}

int CTreeComponent::PictureTag(NodePicture picture) const
{
    if (picture == 0 || picture > m_pictures.size())
        return -1;
    return m_pictures[picture - 1].tag;
}

void CTreeComponent::ApplyPicture(QTreeWidgetItem *row, NodePicture picture)
{
    row->setData(0, kPictureRole, picture);
    row->setIcon(0, PictureIcon(picture));
}

void CTreeComponent::SetPictureSize(int slot, int width, int height)
{
    // A row has one picture slot here; slot 1 (a second picture before the text) is
    // not used by any display of the program.
    if (slot == 0 && width > 0 && height > 0)
        setIconSize(QSize(width, height));
}

// Items --------------------------------------------------------------------------------

NodeItem CTreeComponent::ItemOf(const QTreeWidgetItem *row) const
{
    return row ? row->data(0, kItemRole).value<NodeItem>() : 0;
}

QTreeWidgetItem *CTreeComponent::RowOf(NodeItem item) const
{
    const auto found = m_rows.find(item);
    return found == m_rows.end() ? nullptr : found->second;
}

void *CTreeComponent::GetItemData(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row ? reinterpret_cast<void *>(row->data(0, kDataRole).value<quintptr>()) : nullptr;
}

NodeItem CTreeComponent::GetCurrentItem() const
{
    return ItemOf(currentItem());
}

NodeItem CTreeComponent::GetItemAt(int index) const
{
    return ItemOf(topLevelItem(index));
}

int CTreeComponent::GetItemIndex(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row && !row->parent() ? indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(row)) : -1;
}

std::string CTreeComponent::GetItemText(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row ? row->text(0).toStdString() : std::string();
}

std::string CTreeComponent::GetItemToolTip(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row ? row->toolTip(0).toStdString() : std::string();
}

std::string CTreeComponent::GetItemTextAt(int index) const
{
    return GetItemText(GetItemAt(index));
}

void CTreeComponent::SetItemTextAt(int index, const std::string &text)
{
    if (QTreeWidgetItem *row = topLevelItem(index))
        row->setText(0, QString::fromUtf8(text));
}

NodePicture CTreeComponent::GetItemPicture(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row ? row->data(0, kPictureRole).value<NodePicture>() : 0;
}

void CTreeComponent::SetItemPictureAt(int index, NodePicture picture)
{
    if (QTreeWidgetItem *row = topLevelItem(index))
        ApplyPicture(row, picture);
}

void CTreeComponent::SelectItemAt(int index)
{
    if (QTreeWidgetItem *row = topLevelItem(index))
        setCurrentItem(row);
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
    if (QTreeWidgetItem *row = topLevelItem(index))
        scrollToItem(row);
}

void CTreeComponent::SetItemSelected(NodeItem item, bool selected)
{
    if (QTreeWidgetItem *row = RowOf(item))
        row->setSelected(selected);
}

void CTreeComponent::SetItemUnavailable(NodeItem item, bool unavailable)
{
    QTreeWidgetItem *row = RowOf(item);
    if (!row)
        return;
    row->setData(0, kUnavailableRole, unavailable);
    // Shown greyed, as the style shows disabled text.
    row->setForeground(0, unavailable ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush());
}

bool CTreeComponent::IsItemUnavailable(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row && row->data(0, kUnavailableRole).toBool();
}

NodeItem CTreeComponent::GetFirstChild(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row && row->childCount() > 0 ? ItemOf(row->child(0)) : 0;
}

NodeItem CTreeComponent::GetNextSibling(NodeItem item) const
{
    QTreeWidgetItem *row = RowOf(item);
    if (!row)
        return 0;
    if (QTreeWidgetItem *parent = row->parent())
        return ItemOf(parent->child(parent->indexOfChild(row) + 1));
    return ItemOf(topLevelItem(indexOfTopLevelItem(row) + 1));
}

int CTreeComponent::GetChildCount(NodeItem item) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row ? row->childCount() : 0;
}

NodeItem CTreeComponent::GetChildAt(NodeItem item, int index) const
{
    const QTreeWidgetItem *row = RowOf(item);
    return row ? ItemOf(row->child(index)) : 0; // child() answers none outside the children
}

void CTreeComponent::ForgetRow(QTreeWidgetItem *row)
{
    for (int i = 0; i < row->childCount(); ++i)
        ForgetRow(row->child(i));
    m_rows.erase(ItemOf(row));
}

void CTreeComponent::DeleteRow(QTreeWidgetItem *row)
{
    ++m_nDeleting;
    ForgetRow(row);
    delete row; // takes the row out of the tree
    --m_nDeleting;
}

void CTreeComponent::DeleteItem(NodeItem item)
{
    if (QTreeWidgetItem *row = RowOf(item))
        DeleteRow(row);
}

void CTreeComponent::DeleteItemAt(int index)
{
    if (QTreeWidgetItem *row = topLevelItem(index))
        DeleteRow(row);
}

void CTreeComponent::DeleteChildren(NodeItem item)
{
    QTreeWidgetItem *row = RowOf(item);
    if (!row)
        return;
    ++m_nDeleting;
    for (int i = 0; i < row->childCount(); ++i)
        ForgetRow(row->child(i));
    const QList<QTreeWidgetItem *> children = row->takeChildren(); // one removal, not one per row
    qDeleteAll(children);
    --m_nDeleting;
}

void CTreeComponent::DeleteAllItems()
{
    ++m_nDeleting;
    m_rows.clear();
    clear();
    --m_nDeleting;
}

int CTreeComponent::QueryCount() const
{
    return static_cast<int>(selectedItems().size());
}

// Events -------------------------------------------------------------------------------

void CTreeComponent::keyPressEvent(QKeyEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeWidget::keyPressEvent(event); });
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem())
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
    WithSelectionNoticeHeld([&] { QTreeWidget::mousePressEvent(event); });
}

void CTreeComponent::mouseReleaseEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeWidget::mouseReleaseEvent(event); });
}

void CTreeComponent::mouseDoubleClickEvent(QMouseEvent *event)
{
    WithSelectionNoticeHeld([&] { QTreeWidget::mouseDoubleClickEvent(event); });
}

void CTreeComponent::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const QTreeWidgetItem *row = itemFromIndex(index);
    if (m_expandPicture == 0 || !row || row->childCount() == 0) {
        QTreeWidget::drawBranches(painter, rect, index);
        return;
    }
    // Our own plus and minus boxes in the indentation cell just before the row.
    const Picture &picture = m_pictures[m_expandPicture - 1];
    const QIcon &box = row->isExpanded() ? picture.expandedIcon : picture.icon;
    const int side = std::min({indentation(), rect.height(), 16});
    const QRect cell(rect.right() - indentation() + 1, rect.top(), indentation(), rect.height());
    const QRect target(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    box.paint(painter, target);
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
