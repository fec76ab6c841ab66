#pragma once
// The window object over one tree component: it creates the component (or attaches to one
// placed in a dialog) and is the one receiver of the component's notifications and keys,
// which it turns into virtual calls. The row and picture operations are the component's own
// (Component()); nothing else in the program creates a component or connects to its
// notifications.

#include <QMetaObject>
#include <QPointer>

#include "framework/core/nodeitems.h"

class CTreeComponent;
class QWidget;

class CNodeCtrl {
public:
    CNodeCtrl();
    virtual ~CNodeCtrl();
    CNodeCtrl(const CNodeCtrl &) = delete;
    CNodeCtrl &operator=(const CNodeCtrl &) = delete;

    // Creates a visible component as a child of parent with the program's pictures; the
    // control id becomes part of its object name ("nodeTree<id>") until the owner names it.
    bool Create(QWidget *parent, int id);
    // Attaches to an existing component (false for none or when already attached).
    bool Attach(CTreeComponent *component);
    // Connects to the component's notifications once; a second call connects nothing.
    virtual bool Initialize();

    // The component, or none (not created, or already destroyed with its parent): every
    // display checks it before it shows anything.
    CTreeComponent *Component() const;

    // The current row's item, or 0 (also without a component).
    NodeItem GetCurrentItem() const;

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
    QMetaObject::Connection m_notifications;
    QMetaObject::Connection m_keys;
};
