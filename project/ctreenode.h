#pragma once
// The node hierarchy behind the project tree: every row of the tree control that carries
// data is a node, and the control forwards its notifications and keys to the node of the
// current row. The hooks are empty here; the tree control arrives with its own classes.

class CNodeCtrl; // the tree control's window object; only passed through here

class CTreeNode {
public:
    CTreeNode() = default;
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode &) = default;
    CTreeNode &operator=(const CTreeNode &) = default;

    // The node's row was double-clicked.
    virtual void OnActivate(CNodeCtrl *control) {}
    // The node's row became the current row.
    virtual void OnSelect(CNodeCtrl *control) {}
    // The control that shows the node is going away.
    virtual void ReleaseDisplay(CNodeCtrl *control) {}
    // Rebuild the node's children in the control.
    virtual void Refresh(CNodeCtrl *control) {}
    virtual void OnEvent4BE(CNodeCtrl *control) {}
    virtual void OnEvent4C8(CNodeCtrl *control) {}
    // A key went down while the node is current; non-zero when the key did something.
    virtual int OnKey(CNodeCtrl *control, int key) { return 0; }
};

// A node that has children.
class CGroup : public CTreeNode {};
