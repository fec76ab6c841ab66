#pragma once
// What screen readers see of the tree component: a tree (not the table its view is), whose
// children are, as a tree view's are, its column's header cell first and then its shown
// rows as tree items, with their text, their states (selected, current, expandable,
// expanded) and the actions to press, toggle, expand and collapse them. The row
// interfaces are made when a reader first asks for a row and kept until the row goes.

#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>

#include <unordered_map>

class ITreeRows;
class QAbstractItemView;
class QObject;
class QString;

// Installs the interface's factory (once; a later call changes nothing). It serves the
// item views that are ITreeRows.
void InstallTreeAccessibility();

class CTreeAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    CTreeAccessible(QAbstractItemView *view, ITreeRows &tree);
    ~CTreeAccessible() override;

    // The child number of a shown row: the header cell comes first.
    static int ChildOfRow(int row) { return row + 1; }

    // QAccessibleInterface
    QAccessible::Role role() const override { return QAccessible::Tree; }
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int columnCount() const override { return 1; }
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    QAbstractItemView *Tree() const;
    void Rekey() const;

    QAccessibleInterface *Row(int row) const;

    mutable std::unordered_map<int, QAccessible::Id> m_rows; // shown row: its interface
    mutable QAccessible::Id m_header = 0;
    ITreeRows &m_rowsOfTree;
};

// A part of the tree with no object and no parts of its own: the header cell and the rows.
class CTreePartAccessible : public QAccessibleInterface {
public:
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}
};

// The header cell of the one column (hidden, as a tree view's is).
class CTreeHeaderAccessible : public CTreePartAccessible {
public:
    explicit CTreeHeaderAccessible(QAbstractItemView *view) : m_tree(view) {}

    bool isValid() const override { return m_tree != nullptr; }
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override;

private:
    QPointer<QAbstractItemView> m_tree;
};

class CTreeRowAccessible : public CTreePartAccessible,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface {
public:
    CTreeRowAccessible(QAbstractItemView *view, ITreeRows &tree, const QModelIndex &index);

    int Row() const { return m_index.isValid() ? m_index.row() : -1; }

    // QAccessibleInterface
    bool isValid() const override { return m_tree && m_index.isValid(); }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    int columnExtent() const override { return 1; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int rowIndex() const override { return Row(); }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    // What a screen reader says for the two tree actions, in the user's language.
    QString localizedActionName(const QString &actionName) const override;
    QString localizedActionDescription(const QString &actionName) const override;

    static QString ExpandAction();
    static QString CollapseAction();

private:
    QPointer<QAbstractItemView> m_tree;
    ITreeRows &m_rowsOfTree; // lives as long as the view
    QPersistentModelIndex m_index;
};
