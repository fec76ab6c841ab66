#pragma once
// The project view's library tree. Its rows are inserted by the library list's display
// (CLibraryGroupDisplay); the tree only prepares the control and hands notifications and
// key presses to the node of the current row (none for the root row).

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
    // Every activated row's node, after the node itself was told (the view opens the
    // library dialog from it).
    void Activated(CTreeNode *node);

protected:
    int OnItemSelected() override;
    int OnItemActivated() override;
    int OnItemExpanded() override;
    int OnItemCollapsed() override;
    bool OnKeyDown(int virtualKey) override;
};
