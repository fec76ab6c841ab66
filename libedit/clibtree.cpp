#include "libedit/clibtree.h"

#include <QCoreApplication>

#include "framework/widgets/ctreecomponent.h"
#include "project/ctreenode.h"

void CLibTree::Setup(QWidget *)
{
    if (!Initialize())
        return;
    CTreeComponent *component = Component();
    component->SetPictureSize(0, 22, 22);
    component->SetPictureSize(1, 22, 22);
    component->setObjectName(QStringLiteral("libraryTree"));
    component->setAccessibleName(QCoreApplication::translate("CLibTree", "Libraries"));
}

CTreeNode *CLibTree::CurrentNode()
{
    const NodeItem item = GetCurrentItem();
    return item ? static_cast<CTreeNode *>(Component()->GetItemData(item)) : nullptr;
}

int CLibTree::OnItemSelected()
{
    if (CTreeNode *node = CurrentNode())
        node->OnSelect(this);
    return 0;
}

int CLibTree::OnItemActivated()
{
    if (CTreeNode *node = CurrentNode()) {
        node->OnActivate(this);
        emit Activated(node);
    }
    return 0;
}

int CLibTree::OnItemExpanded()
{
    if (CTreeNode *node = CurrentNode())
        node->OnExpanded(this);
    return 0;
}

int CLibTree::OnItemCollapsed()
{
    if (CTreeNode *node = CurrentNode())
        node->OnCollapsed(this);
    return 0;
}

bool CLibTree::OnKeyDown(int virtualKey)
{
    if (GetCurrentItem() == 0 || Component()->QueryCount() <= 0)
        return false;
    CTreeNode *node = CurrentNode();
    return node != nullptr && node->OnKey(this, virtualKey) != 0;
}
