#include "libedit/clibtree.h"

#include <QCoreApplication>

#include "framework/widgets/ctreecomponent.h"
#include "project/ctreenode.h"

void CLibTree::Setup(QWidget *view)
{
    if (!Initialize())
        return;
    SetPictureSize(0, 22, 22);
    SetPictureSize(1, 22, 22);
    Component()->setObjectName(QStringLiteral("libraryTree"));
    Component()->setAccessibleName(QCoreApplication::translate("CLibTree", "Libraries"));
}

CTreeNode *CLibTree::CurrentNode()
{
    const NodeItem item = GetCurrentItem();
    return item ? static_cast<CTreeNode *>(GetItemData(item)) : nullptr;
}

int CLibTree::OnItemSelected()
{
    if (CTreeNode *node = CurrentNode())
        node->OnSelect(this);
    return 0;
}

int CLibTree::OnItemActivated()
{
    if (CTreeNode *node = CurrentNode())
        node->OnActivate(this);
    return 0;
}

int CLibTree::OnItemNotifyA()
{
    if (CTreeNode *node = CurrentNode())
        node->OnEvent4BE(this);
    return 0;
}

int CLibTree::OnItemNotifyB()
{
    if (CTreeNode *node = CurrentNode())
        node->OnEvent4C8(this);
    return 0;
}

void CLibTree::OnKeyDown(int virtualKey)
{
    if (GetCurrentItem() == 0 || QueryCount() <= 0)
        return;
    if (CTreeNode *node = CurrentNode())
        node->OnKey(this, virtualKey);
}
