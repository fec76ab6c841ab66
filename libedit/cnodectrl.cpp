/*
 * Wraps one tree component, created here or attached, and turns its signals into virtual calls on
 * a derived class. Keys are connected as soon as a component is attached; its notifications reach
 * Dispatch once Initialize has run, which fails while there is no component. The parent widget may
 * destroy the component first, and the QPointer then reads as null.
 */
#include "libedit/cnodectrl.h"

#include "framework/widgets/ctreecomponent.h"
#include "framework/widgets/programpictures.h"

CNodeCtrl::CNodeCtrl() = default;

CNodeCtrl::~CNodeCtrl()
{
    // The component may outlive this object inside its dialog; it must not call back.
    QObject::disconnect(m_notifications);
    QObject::disconnect(m_keys);
}

CTreeComponent *CNodeCtrl::Component() const
{
    return m_pComponent.data();
}

bool CNodeCtrl::Create(QWidget *parent, int id)
{
    if (m_pComponent)
        return false;
    auto *component = new CTreeComponent(parent); // owned by parent
    component->setObjectName(QStringLiteral("nodeTree%1").arg(id));
    if (!Attach(component)) {
        delete component;
        return false;
    }
    component->show();
    return true;
}

bool CNodeCtrl::Attach(CTreeComponent *component)
{
    if (!component || m_pComponent)
        return false;
    m_pComponent = component;
    m_pComponent->SetPictureSource(&ProgramPicture);
    // The flag is only ever raised: a true set by an earlier receiver survives a false from
    // OnKeyDown, which runs in either case because it stands first.
    m_keys = QObject::connect(m_pComponent, &CTreeComponent::KeyPressed,
                              [this](int key, bool *actedOn) { *actedOn = OnKeyDown(key) || *actedOn; });
    return true;
}

bool CNodeCtrl::Initialize()
{
    if (!m_pComponent)
        return false;
    if (!m_notifications)
        m_notifications = QObject::connect(m_pComponent, &CTreeComponent::Notified,
                                           [this](int code, int *answer) { *answer = Dispatch(code); });
    return true;
}

int CNodeCtrl::Dispatch(int code)
{
    switch (code) {
    case kNotifyItemSelected: return OnItemSelected();
    case kNotifyItemActivated: return OnItemActivated();
    case kNotifyItemExpanded: return OnItemExpanded();
    case kNotifyItemCollapsed: return OnItemCollapsed();
    default: return 0;
    }
}

NodeItem CNodeCtrl::GetCurrentItem() const
{
    return m_pComponent ? m_pComponent->GetCurrentItem() : 0;
}

