#pragma once
// The project view's library tree. Its rows are inserted by the library list's display
// (CLibraryGroupDisplay); the tree prepares the control and reports the events of the
// current row with the row's node (none for the root row: nothing is reported). The Delete
// key on a library's row deletes the library through the document, which asks a linked
// schematic editor first.

#include <QObject>

#include "libedit/cnodectrl.h"

class CTreeNode;
class QWidget;

class CLibTree : public QObject, public CNodeCtrl {
    Q_OBJECT

public:
    // Connects to the control's notifications and sets the rows' picture size; nothing more
    // when there is no control. The view creates the control before.
    void Setup(QWidget *view);

    // The node of the current row, or none.
    CTreeNode *CurrentNode();

signals:
    // The row became current.
    void Selected(CTreeNode *node);
    // The row was double-clicked or Return was pressed on it (the view opens the library
    // dialog from it).
    void Activated(CTreeNode *node);
    // A row was expanded or collapsed while this one was current.
    void Expanded(CTreeNode *node);
    void Collapsed(CTreeNode *node);
    // A key other than a library's Delete went down on the selected current row; a slot
    // that acted on it sets *actedOn.
    void KeyPressed(CTreeNode *node, int virtualKey, bool *actedOn);

protected:
    int OnItemSelected() override;
    int OnItemActivated() override;
    int OnItemExpanded() override;
    int OnItemCollapsed() override;
    bool OnKeyDown(int virtualKey) override;
};
