#pragma once
// The node hierarchy behind the project tree: every row of the tree control that carries
// data is a node, and the control forwards its notifications and keys to the node of the
// current row. The hooks are empty here; the tree control arrives with its own classes.

class INodeControl; // the tree control's operations (framework/core/inodecontrol.h)

class CTreeNode {
public:
    CTreeNode() = default;
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode &) = default;
    CTreeNode &operator=(const CTreeNode &) = default;

    // The node's row was double-clicked.
    virtual void OnActivate(INodeControl *control) {}
    // The node's row became the current row.
    virtual void OnSelect(INodeControl *control) {}
    // The control that shows the node is going away.
    virtual void ReleaseDisplay(INodeControl *control) {}
    // Rebuild the node's children in the control.
    virtual void Refresh(INodeControl *control) {}
    virtual void OnEvent4BE(INodeControl *control) {}
    virtual void OnEvent4C8(INodeControl *control) {}
    // A key went down while the node is current; non-zero when the key did something.
    virtual int OnKey(INodeControl *control, int key) { return 0; }
};

// A node that has children.
class CGroup : public CTreeNode {};
