#include "libedit/cwizlibtree.h"

#include "framework/widgets/programpictures.h"
#include "project/clibrarygroup.h"
#include "project/cplotvanelibrary.h"

namespace {

constexpr int kImageCount = 8;

} // namespace

CWizLibTree::CWizLibTree(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CWizLibTree::SetupImages()
{
    m_images.clear();
    for (int image = 0; image < kImageCount; ++image)
        m_images.append(ProgramPicture(LibraryImageBitmap(image)));
    setIconSize(QSize(16, 16));
}

void CWizLibTree::Fill(CLibraryGroup &group)
{
    clear();
    for (int i = 0; i < group.GetCount(); ++i) {
        CPlotvaneLibrary *entry = group.GetAt(i);
        // GetImage is read below, so the entry's picture index has to be refreshed first.
        entry->UpdateImage();
        auto *row = new QTreeWidgetItem(this);
        row->setText(0, QString::fromStdString(entry->GetLabel()));
        const int image = entry->GetImage();
        if (image >= 0 && image < m_images.size())
            row->setIcon(0, m_images.at(image));
        row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void *>(entry)));
    }
}

CPlotvaneLibrary *CWizLibTree::GetCurrentEntry() const
{
    const QTreeWidgetItem *row = currentItem();
    return row ? static_cast<CPlotvaneLibrary *>(row->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

int CWizLibTree::GetCurrentIndex() const
{
    QTreeWidgetItem *row = currentItem();
    return row ? indexOfTopLevelItem(row) : -1;
}

void CWizLibTree::SelectIndex(int n)
{
    QTreeWidgetItem *row = n >= 0 ? topLevelItem(n) : nullptr;
    setCurrentItem(row);
    // Having no current row and having no selected row are separate states in Qt, so the selection
    // is cleared as well.
    if (row == nullptr)
        clearSelection();
    setFocus(Qt::OtherFocusReason);
}
