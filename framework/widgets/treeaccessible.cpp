/*
 * Presents a view that implements ITreeRows to assistive tools as a table of one column, with a
 * header cell as child 0 and the rows after it. InstallTreeAccessibility() registers the factory,
 * which makes one CTreeAccessible for each such view. That object creates the header and row
 * interfaces when they are first asked for, registers them with Qt and keeps their ids, the rows'
 * by row number in m_rows. Row numbers shift as the model changes, so Row() checks what it finds
 * and Rekey() sorts the ids anew.
 */
#include "framework/widgets/treeaccessible.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QWidget>

#include <vector>

#include "framework/widgets/treerows.h"

namespace {

QAccessibleInterface *MakeTreeAccessible(const QString &className, QObject *object)
{
    // Asked for each class of the object from its own up: answered for its own.
    if (!object || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *view = qobject_cast<QAbstractItemView *>(object);
    // Looks for ITreeRows beside the view class. A view without it gets null here, which leaves it
    // to Qt's other factories.
    auto *tree = view ? dynamic_cast<ITreeRows *>(view) : nullptr;
    return tree ? new CTreeAccessible(view, *tree) : nullptr; // owned by Qt's accessibility cache
}

} // namespace

void InstallTreeAccessibility()
{
    QAccessible::installFactory(&MakeTreeAccessible); // Qt keeps a factory only once
}

// The tree --------------------------------------------------------------------------------

CTreeAccessible::CTreeAccessible(QAbstractItemView *view, ITreeRows &tree)
    : QAccessibleWidget(view, QAccessible::Tree), m_rowsOfTree(tree)
{
}

// Qt's cache holds the interfaces, so they are released by id. The header's id is 0 until child(0)
// has been asked for.
CTreeAccessible::~CTreeAccessible()
{
    for (const auto &[row, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
    if (m_header != 0)
        QAccessible::deleteAccessibleInterface(m_header);
}

QAbstractItemView *CTreeAccessible::Tree() const
{
    return static_cast<QAbstractItemView *>(widget());
}

int CTreeAccessible::childCount() const
{
    // The row count, taken as a row number, is one past the last row; its child number therefore
    // counts the header as well.
    return ChildOfRow(Tree()->model()->rowCount());
}

int CTreeAccessible::rowCount() const
{
    return Tree()->model()->rowCount();
}

// Builds a second map instead of changing keys in place, where a new number could hit an entry not
// yet visited: after a row is inserted at the top, ids under 0 and 1 belong under 1 and 2. Callers
// keep valid interfaces, since only the keys change.
void CTreeAccessible::Rekey() const
{
    // The rows' interfaces follow their rows; those whose rows went go with them.
    std::unordered_map<int, QAccessible::Id> rows;
    for (const auto &[row, id] : m_rows) {
        auto *cell = static_cast<CTreeRowAccessible *>(QAccessible::accessibleInterface(id));
        if (cell && cell->isValid())
            rows.emplace(cell->Row(), id);
        else
            QAccessible::deleteAccessibleInterface(id);
    }
    m_rows = std::move(rows);
}

QAccessibleInterface *CTreeAccessible::child(int index) const
{
    if (index == 0) {
        if (m_header == 0)
            m_header = QAccessible::registerAccessibleInterface(new CTreeHeaderAccessible(Tree()));
        return QAccessible::accessibleInterface(m_header);
    }
    return Row(index - 1);
}

QAccessibleInterface *CTreeAccessible::Row(int index) const
{
    if (index < 0 || index >= Tree()->model()->rowCount())
        return nullptr;
    // An entry that no longer fits its number is put right by Rekey() and looked up once more. If
    // the row has no interface even then, the loop ends and a new one is made.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto found = m_rows.find(index);
        if (found == m_rows.end())
            break;
        auto *cell = static_cast<CTreeRowAccessible *>(QAccessible::accessibleInterface(found->second));
        if (cell && cell->isValid() && cell->Row() == index)
            return cell;
        Rekey(); // rows came, went or moved since
    }
    auto *cell = new CTreeRowAccessible(Tree(), m_rowsOfTree, Tree()->model()->index(index, 0)); // owned by Qt's cache
    // Kept so that the next request for this row returns the same interface and not a second one.
    m_rows[index] = QAccessible::registerAccessibleInterface(cell);
    return cell;
}

int CTreeAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Refuses children of other trees. The role tests that follow decide what the child is, and
    // only a tree item may be cast to a row.
    if (!child || child->parent() != this)
        return -1;
    if (child->role() == QAccessible::ColumnHeader)
        return 0;
    if (child->role() != QAccessible::TreeItem)
        return -1;
    // A row that is gone has a negative number and so is no child any more.
    const int row = static_cast<const CTreeRowAccessible *>(child)->Row();
    return row < 0 ? -1 : ChildOfRow(row);
}

QAccessibleInterface *CTreeAccessible::childAt(int x, int y) const
{
    const QAbstractItemView *tree = Tree();
    // Callers give screen coordinates, while indexAt() expects those of the viewport.
    const QPoint point = tree->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = tree->indexAt(point);
    return index.isValid() ? Row(index.row()) : nullptr;
}

QAccessibleInterface *CTreeAccessible::focusChild() const
{
    const QModelIndex current = Tree()->currentIndex();
    return current.isValid() ? Row(current.row()) : nullptr;
}

void *CTreeAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The result is a bare pointer, so the cast must pick the right base here: with several bases
    // their addresses differ.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface *CTreeAccessible::cellAt(int row, int column) const
{
    return column == 0 ? Row(row) : nullptr;
}

int CTreeAccessible::selectedCellCount() const
{
    // With one column, each selected row is one selected cell.
    return static_cast<int>(Tree()->selectionModel()->selectedRows().size());
}

QList<QAccessibleInterface *> CTreeAccessible::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (const int row : selectedRows())
        if (QAccessibleInterface *cell = Row(row))
            cells.append(cell);
    return cells;
}

QList<int> CTreeAccessible::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : Tree()->selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

bool CTreeAccessible::isRowSelected(int row) const
{
    return Tree()->selectionModel()->isRowSelected(row, QModelIndex());
}

bool CTreeAccessible::selectRow(int row)
{
    const QModelIndex index = Tree()->model()->index(row, 0);
    if (!index.isValid())
        return false;
    // Replaces the whole selection with this row, whereas unselectRow() leaves the other rows as
    // they are.
    Tree()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

bool CTreeAccessible::unselectRow(int row)
{
    const QModelIndex index = Tree()->model()->index(row, 0);
    if (!index.isValid())
        return false;
    Tree()->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

void CTreeAccessible::modelChange(QAccessibleTableModelChangeEvent *event)
{
    // Insertions, removals and data changes keep the interfaces of the rows that remain, so ids
    // already handed out go on working.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::ModelReset) {
        Rekey();
        return;
    }
    // Moves and resets: every row is asked for anew, as a tree view's are.
    for (const auto &[row, id] : m_rows)
        QAccessible::deleteAccessibleInterface(id);
    // Without this the map would name deleted interfaces. The header is not a model row and keeps
    // its interface.
    m_rows.clear();
}

// The header cell ---------------------------------------------------------------------------

QAccessibleInterface *CTreeHeaderAccessible::parent() const
{
    // Null once the view is gone; text() makes the same test before it reads the model.
    return m_tree ? QAccessible::queryAccessibleInterface(m_tree.data()) : nullptr;
}

QString CTreeHeaderAccessible::text(QAccessible::Text t) const
{
    if (!m_tree || t != QAccessible::Name)
        return {};
    return m_tree->model()->headerData(0, Qt::Horizontal).toString();
}

QAccessible::State CTreeHeaderAccessible::state() const
{
    QAccessible::State state;
    state.invisible = true; // the header is never shown
    return state;
}

// A row -------------------------------------------------------------------------------------

CTreeRowAccessible::CTreeRowAccessible(QAbstractItemView *view, ITreeRows &tree, const QModelIndex &index)
    : m_tree(view), m_rowsOfTree(tree), m_index(index)
{
}

QString CTreeRowAccessible::ExpandAction()
{
    // A fixed key that doAction() compares, never translated; localizedActionName() supplies the
    // words for the user.
    return QStringLiteral("expand");
}

QString CTreeRowAccessible::CollapseAction()
{
    return QStringLiteral("collapse");
}

QWindow *CTreeRowAccessible::window() const
{
    QAccessibleInterface *tree = parent();
    return tree ? tree->window() : nullptr;
}

QAccessibleInterface *CTreeRowAccessible::parent() const
{
    return m_tree ? QAccessible::queryAccessibleInterface(m_tree.data()) : nullptr;
}

QString CTreeRowAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name: {
        const QString name = m_index.data(Qt::AccessibleTextRole).toString();
        // The model's accessible text comes first; the displayed text stands in when it has none.
        return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
    }
    case QAccessible::Description: return m_index.data(Qt::AccessibleDescriptionRole).toString();
    default: return {};
    }
}

QRect CTreeRowAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect place = m_tree->visualRect(m_index);
    // visualRect() is relative to the viewport. Only the corner needs mapping, as the size is the
    // same on the screen.
    return QRect(m_tree->viewport()->mapToGlobal(place.topLeft()), place.size());
}

QAccessible::State CTreeRowAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        // Returns before the view or the index is used, as neither can be relied on for an invalid
        // row.
        state.invalid = true;
        return state;
    }
    // Both rectangles are in screen coordinates. A row scrolled out of the view does not meet it
    // and is reported invisible, though it keeps its interface.
    const QRect shown(m_tree->mapToGlobal(QPoint(0, 0)), m_tree->size());
    if (!shown.intersects(rect()))
        state.invisible = true;
    const QItemSelectionModel *selection = m_tree->selectionModel();
    if (selection->isSelected(m_index))
        state.selected = true;
    // Focused here means the view's current row, whether or not the view itself has the keyboard
    // focus.
    if (selection->currentIndex() == m_index)
        state.focused = true;
    const Qt::ItemFlags flags = m_index.flags();
    if (flags & Qt::ItemIsSelectable) {
        state.selectable = true;
        state.focusable = true;
    }
    if (!(flags & Qt::ItemIsEnabled))
        state.disabled = true;
    // Expandable and expanded are told apart, so a closed row with rows under it is still
    // announced as one that can open.
    if (m_rowsOfTree.HasRows(m_index))
        state.expandable = true;
    if (m_rowsOfTree.isExpanded(m_index))
        state.expanded = true;
    return state;
}

void *CTreeRowAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

bool CTreeRowAccessible::isSelected() const
{
    return isValid() && m_tree->selectionModel()->isSelected(m_index);
}

QStringList CTreeRowAccessible::actionNames() const
{
    QStringList names{pressAction(), toggleAction()};
    // Only the action that would change something is offered: collapse for an open row, expand for
    // a closed one, neither for a row without rows.
    if (isValid() && m_rowsOfTree.HasRows(m_index))
        names.append(m_rowsOfTree.isExpanded(m_index) ? CollapseAction() : ExpandAction());
    return names;
}

QString CTreeRowAccessible::localizedActionName(const QString &actionName) const
{
    if (actionName == ExpandAction())
        return QCoreApplication::translate("TreeAccessible", "Expand");
    if (actionName == CollapseAction())
        return QCoreApplication::translate("TreeAccessible", "Collapse");
    return QAccessibleActionInterface::localizedActionName(actionName);
}

QString CTreeRowAccessible::localizedActionDescription(const QString &actionName) const
{
    if (actionName == ExpandAction())
        return QCoreApplication::translate("TreeAccessible", "Shows the rows under this row");
    if (actionName == CollapseAction())
        return QCoreApplication::translate("TreeAccessible", "Hides the rows under this row");
    return QAccessibleActionInterface::localizedActionDescription(actionName);
}

void CTreeRowAccessible::doAction(const QString &actionName)
{
    if (!isValid())
        return;
    // The calls below get a copy, so they do not depend on a member of an interface that
    // modelChange() can delete.
    const QModelIndex index = m_index;
    if (actionName == pressAction()) {
        m_tree->setCurrentIndex(index); // as a click on the row
    } else if (actionName == toggleAction()) {
        // Flips this row alone. There is no Clear flag, so other selected rows stay selected,
        // unlike in selectRow().
        m_tree->selectionModel()->select(index, (isSelected() ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                                                    QItemSelectionModel::Rows);
    } else if (actionName == ExpandAction()) {
        // Goes through the view's own interface, so the view and its model do the work; the
        // interfaces catch up later through Rekey(). An unknown action name does nothing.
        m_rowsOfTree.expand(index);
    } else if (actionName == CollapseAction()) {
        m_rowsOfTree.collapse(index);
    }
}
