#pragma once
// The node hierarchy behind the project tree: every row of the tree control that carries
// data points at a node. What a row's events do is the tree's affair (libedit/clibtree.h).

class CTreeNode {
public:
    CTreeNode() = default;
    virtual ~CTreeNode() = default;
    CTreeNode(const CTreeNode &) = default;
    CTreeNode &operator=(const CTreeNode &) = default;
};

// A node that has children.
class CGroup : public CTreeNode {};
