#pragma once
// The window object over one tree component: it creates the component (or attaches to an
// existing one) and registers the one notification handler that turns the
// component's notifications into virtual calls. The row and picture operations are the
// component's own (Component()); nothing else in the program creates a component or
// registers a handler on one.

#include <QPointer>

#include "framework/core/inodecontrol.h"

class CTreeComponent;
class QWidget;

class CNodeCtrl : public INodeControl {
public:
    CNodeCtrl();
    ~CNodeCtrl() override;
    CNodeCtrl(const CNodeCtrl &) = delete;
    CNodeCtrl &operator=(const CNodeCtrl &) = delete;

    // Creates a visible component as a child of parent with the program's pictures; the
    // control id becomes part of its object name ("nodeTree<id>") until the owner names it.
    bool Create(QWidget *parent, int id);
    // Attaches to an existing component (false for none or when already attached).
    bool Attach(CTreeComponent *component);
    // Registers the notification handler once; a second call registers nothing.
    virtual bool Initialize();

    // The component, or none (not created, or already destroyed with its parent): every
    // display checks it before it shows anything.
    CTreeComponent *Component() const;

    // The current row's item, or 0 (also without a component).
    NodeItem GetCurrentItem() const;
    void Invalidate() override;

    // The notification handler: the code's virtual, or 0 for any other code.
    int Dispatch(int code);

protected:
    virtual int OnItemActivated() { return 0; }
    virtual int OnItemSelected() { return 0; }
    virtual int OnItemExpanded() { return 0; }
    virtual int OnItemCollapsed() { return 0; }
    // A key went down, after the component's own handling of it; true when it was acted
    // on, false to let it go on to the window around the control.
    virtual bool OnKeyDown(int virtualKey) { return false; }

private:
    QPointer<CTreeComponent> m_pComponent; // owned by its parent widget
    bool m_bHandlerRegistered = false;
};
