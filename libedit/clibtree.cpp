/*
 * Turns the tree control's notifications into Qt signals that carry the node held as the current
 * row's item data. Each handler asks for that node first and stays silent when there is none.
 * Setup has to succeed before rows can show their pictures at the set size.
 */
#include "libedit/clibtree.h"

#include <QCoreApplication>

#include "framework/widgets/ctreecomponent.h"
#include "project/cplotvanelibrary.h"
#include "project/ilibrarylist.h"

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
    // The cast is unchecked, so a row's item data must be a CTreeNode pointer or null.
    return item ? static_cast<CTreeNode *>(Component()->GetItemData(item)) : nullptr;
}

int CLibTree::OnItemSelected()
{
    if (CTreeNode *node = CurrentNode())
        emit Selected(node);
    return 0;
}

int CLibTree::OnItemActivated()
{
    if (CTreeNode *node = CurrentNode())
        emit Activated(node);
    return 0;
}

int CLibTree::OnItemExpanded()
{
    if (CTreeNode *node = CurrentNode())
        emit Expanded(node);
    return 0;
}

int CLibTree::OnItemCollapsed()
{
    if (CTreeNode *node = CurrentNode())
        emit Collapsed(node);
    return 0;
}

bool CLibTree::OnKeyDown(int virtualKey)
{
    if (GetCurrentItem() == 0 || Component()->QueryCount() <= 0)
        return false;
    CTreeNode *node = CurrentNode();
    if (node == nullptr)
        return false;
    auto *library = dynamic_cast<CPlotvaneLibrary *>(node);
    if (library != nullptr && virtualKey == CPlotvaneLibrary::kDeleteKey)
        return library->GetGroup() != nullptr && library->GetGroup()->DeleteThroughDocument(library);
    bool actedOn = false;
    // The answer comes back through a pointer to a local, so slots must be connected directly; a
    // queued one would write after this function returned.
    emit KeyPressed(node, virtualKey, &actedOn);
    return actedOn;
}
