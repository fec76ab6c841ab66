#pragma once
// The node hierarchy behind the project tree: every row of the tree control that carries
// data is a node, and the control forwards its notifications and keys to the node of the
// current row. The hooks are empty here.

class INodeControl; // what a node may ask of the control (framework/core/inodecontrol.h)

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
    // A row was expanded or collapsed while the node's row was current.
    virtual void OnExpanded(INodeControl *control) {}
    virtual void OnCollapsed(INodeControl *control) {}
    // A key went down while the node is current; non-zero when the key did something.
    virtual int OnKey(INodeControl *control, int key) { return 0; }
};

// A node that has children.
class CGroup : public CTreeNode {};
