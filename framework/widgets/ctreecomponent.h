#pragma once
// The tree component behind every library display: rows with a text, a picture and a
// value of the caller's, built in item lists and addressed by stable item handles, with
// four notifications and the key presses reported as signals. Its window object
// (CNodeCtrl) connects to them; the displays call the row and picture operations here
// directly. The rows live in an item model (CNodeTreeModel); each operation here is one
// change of that model. The view shows the rows that are shown as a flat list
// (CShownRowsModel) of rows of one height, so that it places them by arithmetic and one
// change costs the same however long the list is; it draws the indentation and the
// expand boxes itself and expands, collapses and fetches as a tree does.

#include <QIcon>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

#include "framework/core/nodeitems.h"
#include "framework/widgets/nodetreemodel.h"
#include "framework/widgets/shownrowsmodel.h"
#include "framework/widgets/treerows.h"

class CTreeComponent : public QTableView, public ITreeRows {
    Q_OBJECT

public:
    // Turns a bitmap resource number into the picture shown for it.
    using PictureSource = std::function<QIcon(int bitmap)>;

    explicit CTreeComponent(QWidget *parent = nullptr);
    ~CTreeComponent() override;

    void SetPictureSource(PictureSource source) { m_pictureSource = std::move(source); }
    // Reports a notification (Notified); its answer, 0 for an unknown code or when no slot
    // answered.
    int Notify(int code);

    NodeItemList *CreateItemList(int count);
    void SetListItemText(NodeItemList *list, int entry, const std::string &text);
    void SetListItemPicture(NodeItemList *list, int entry, NodePicture picture);
    void SetListItemData(NodeItemList *list, int entry, void *data);
    void SetListItemToolTip(NodeItemList *list, int entry, const std::string &toolTip);
    // The first count entries as the last children of parent (0: the top level).
    void InsertItems(NodeItem parent, int count, NodeItemList *list);
    void InsertTopItems(int count, NodeItemList *list) { InsertItems(0, count, list); }
    // The first new row takes that top-level position; position == GetItemCount() appends.
    void InsertItemsAt(int position, int count, NodeItemList *list);
    // The same among the children of parent: position == GetChildCount(parent) appends.
    void InsertChildItemsAt(NodeItem parent, int position, int count, NodeItemList *list);
    // An entry number outside the list is ignored (GetListItem gives 0).
    NodeItem GetListItem(NodeItemList *list, int entry) const;
    void FreeItemList(NodeItemList *list);

    // Pictures, from bitmap resource numbers. The tag is the caller's own small number.
    NodePicture AddPicture(int tag, int bitmap);
    // The plus and minus boxes drawn before a row with children (the first pair counts).
    NodePicture AddExpandPicture(int collapsedBitmap, int expandedBitmap);
    // The picture registered under a handle (null icon for none).
    QIcon PictureIcon(NodePicture picture) const;
    // The tag given at registration, or -1.
    int PictureTag(NodePicture picture) const;

    void *GetItemData(NodeItem item) const;
    NodeItem GetCurrentItem() const;
    int GetItemCount() const { return m_model->rowCount(); }
    NodeItem GetItemAt(int index) const;
    int GetItemIndex(NodeItem item) const; // -1 for none or a row not at the top
    std::string GetItemText(NodeItem item) const;
    std::string GetItemToolTip(NodeItem item) const;
    std::string GetItemTextAt(int index) const;
    void SetItemTextAt(int index, const std::string &text);
    NodePicture GetItemPicture(NodeItem item) const;
    void SetItemPictureAt(int index, NodePicture picture);
    void SelectItemAt(int index);
    // No row current and none selected; a later focus picks no row by itself either.
    void ClearCurrentItem();
    void EnsureVisibleAt(int index);
    void SetItemSelected(NodeItem item, bool selected);
    void SetItemUnavailable(NodeItem item, bool unavailable);
    bool IsItemUnavailable(NodeItem item) const;
    NodeItem GetFirstItem() const { return GetItemAt(0); }
    NodeItem GetFirstChild(NodeItem item) const;
    NodeItem GetNextSibling(NodeItem item) const;
    // The number of children of an item (0 for none), and the child at an index (0 when
    // there is none), without walking the siblings.
    int GetChildCount(NodeItem item) const;
    NodeItem GetChildAt(NodeItem item, int index) const;
    void DeleteItem(NodeItem item);
    void DeleteItemAt(int index);
    void DeleteChildren(NodeItem item);
    void DeleteAllItems();
    // A row by its handle (the top-level operations above go by position).
    void SetItemText(NodeItem item, const std::string &text);
    void SetItemPicture(NodeItem item, NodePicture picture);
    void SetItemToolTip(NodeItem item, const std::string &toolTip);
    // Makes the row current and selected, and scrolls it into view.
    void SelectItem(NodeItem item);

    // Rows made on demand: a fetchable row shows an expand box, and its children are made by
    // the fetcher when the row is first expanded. Listed rows are shown from a list of the
    // caller's and have no handles (CNodeTreeModel).
    void SetFetcher(std::function<void(NodeItem item)> fetcher);
    void SetItemFetchable(NodeItem item, bool fetchable);
    bool IsItemFetchable(NodeItem item) const;
    void SetItemListedRows(NodeItem item, std::shared_ptr<const CListedRows> rows);
    // The fetcher's rows: the first count entries as the first children of parent, which the
    // view is expanding (it is not expanded again).
    void InsertFetchedItems(NodeItem parent, int count, NodeItemList *list);
    // Moves a row among its siblings so that it ends at position (counted without it);
    // false, with nothing moved, for no row or a position outside its siblings.
    bool MoveItem(NodeItem item, int position);
    // The number of selected rows: a key reaches the current node only when it is above 0.
    int QueryCount() const;
    // The cell size of one of the two picture slots (0 or 1) of a row, in pixels.
    void SetPictureSize(int slot, int width, int height);

    // The handle of a shown row and the shown row of a handle (invalid while a closed row
    // above it hides it).
    NodeItem ItemOf(const QModelIndex &row) const;
    QModelIndex IndexOf(NodeItem item) const;
    const CNodeTreeModel &Model() const { return *m_model; }
    const CShownRowsModel &Shown() const { return *m_shown; }

    // A tree's expanding and collapsing, by shown row; the rows of a node stay expanded
    // while a row above them is closed.
    void expand(const QModelIndex &index) override;
    void collapse(const QModelIndex &index) override;
    bool isExpanded(const QModelIndex &index) const override;
    // Every row with rows expanded, fetching none and telling nobody.
    void expandAll();
    // Whether the top-level rows have room for an expand box before them.
    void setRootIsDecorated(bool decorated);
    bool rootIsDecorated() const { return m_bRootDecorated; }
    int indentation() const override { return m_nIndentation; }
    bool HasRows(const QModelIndex &index) const override;
    int IndentOf(const QModelIndex &index) const override;
    const QIcon *ExpandBox(bool expanded) const override;
    // The part of a shown row where its expand box is (empty for a row without one).
    QRect BoxRect(const QModelIndex &index) const;

    // The Windows virtual key code of a Qt key (Delete is 46), or 0 for a key without one.
    static int VirtualKeyCode(int qtKey);

signals:
    // A notification (kNotifyItem…); a slot that answers it sets *answer (0 before).
    void Notified(int code, int *answer);
    // A key after the component's own handling of it, as its virtual key code; a slot that
    // acted on it sets *actedOn. A key nobody acted on goes on to the parent (a dialog's
    // Escape and Enter).
    void KeyPressed(int virtualKey, bool *actedOn);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    // A tree's accessibility events, with the shown row as the child.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

public:
    // As a tree's: a row's item without its indentation and expand box.
    QRect visualRect(const QModelIndex &index) const override;
    // The width the rows in view need, also before the view is first shown (a table view
    // would then measure every row, which at 100,000 rows is most of the window's start).
    int sizeHintForColumn(int column) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    using Node = CNodeTreeModel::Node;

    // A tree's expanding and collapsing of a node, with its notification; false when
    // nothing changed.
    bool ExpandNode(Node *node);
    bool CollapseNode(Node *node);
    void ExpandRecursively(Node *node);
    void ExpandQuietly(Node *node);
    // Makes the row that a tree would make current when rows of the tree go (the one
    // before them, else the one after them, else none).
    void KeepCurrentOffRemoved(const QModelIndex &parent, int first, int last);
    void UpdateRowHeight();
    void TellExpandedState(const Node *node);

    Node *TopAt(int index) const;
    void DeleteRow(Node *row);
    // parent none: the top level.
    void InsertRows(Node *parent, int position, int count, NodeItemList *list, bool expandParent = true);
    // Runs the view's own handling of an input event with the selection notification held
    // back, then sends it once when the current row or the selection changed: a mouse press
    // makes a row current before it selects it, and a handler that takes the selection off
    // a row must see it selected.
    template <typename Handling> void WithSelectionNoticeHeld(Handling handling);
    void OnCurrentChanged();

    PictureSource m_pictureSource;
    CNodeTreeModel *m_model;   // owned by this widget
    CShownRowsModel *m_shown;  // owned by this widget
    std::vector<std::unique_ptr<NodeItemList>> m_lists; // lists not yet freed
    NodePicture m_expandPicture = 0;
    bool m_bRootDecorated = true;
    int m_nIndentation = 20;
    bool m_bDoubleClicked = false; // the view's double-click reached a row
    int m_nDeleting = 0; // rows going away raise no notifications
    int m_nHeld = 0;     // inside WithSelectionNoticeHeld
    bool m_bHeldCurrentChanged = false;
    bool m_bHeldSelectionChanged = false;
};
