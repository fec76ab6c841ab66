#include "libedit/cwizfpgatree.h"

#include <fstream>

#include <QCoreApplication>

#include "framework/core/iuserprompt.h"
#include "libedit/fpgastatements.h"
#include "libedit/fpgavendorrow.h"
#include "framework/widgets/programpictures.h"
#include "framework/widgets/waitcursor.h"

namespace {

constexpr int kListRole = Qt::UserRole;
constexpr int kStripWidth = 19;

} // namespace

// The rows of one reading: vendors shown as the tree's option says, libraries under them.
class CWizFpgaTree::CFiller : public IFpgaStatementSink {
public:
    CFiller(CWizFpgaTree &tree, bool showAll) : m_tree(tree), m_bShowAll(showAll) {}

    void OnVendor(const std::string &name, const std::string &variable, const std::string &value) override
    {
        // An unset variable arrives here as an empty value, so both count as not defined.
        m_bDefined = !value.empty();
        m_bShown = m_bShowAll || m_bDefined;
        // Both pointers are reset before the early return; otherwise the libraries and entries of
        // a hidden vendor would land under the vendor shown before it.
        m_pList = nullptr;
        m_tree.m_pVendorRow = nullptr;
        if (!m_bShown)
            return;
        auto *row = new QTreeWidgetItem(&m_tree, {QString::fromStdString(FpgaVendorRowText(name, variable, value))});
        row->setIcon(0, m_tree.m_images[FpgaVendorStripIndex(name)]);
        m_tree.m_pVendorRow = row;
    }

    void OnLibrary(const std::string &name) override
    {
        m_pList = nullptr;
        if (!m_bShown || !m_tree.m_pVendorRow)
            return;
        auto list = std::make_unique<CLibEntryList>();
        m_pList = list.get();
        std::string text = name;
        if (!m_bDefined)
            text += QCoreApplication::translate("CWizFpgaTree", " (not available)").toStdString();
        auto *row = new QTreeWidgetItem(m_tree.m_pVendorRow, {QString::fromStdString(text)});
        row->setIcon(0, m_tree.m_images[kStripBooks]);
        // The list lives on the heap, so this pointer stays good when m_lists grows and moves its
        // unique_ptrs.
        row->setData(0, kListRole, QVariant::fromValue(static_cast<void *>(m_pList)));
        m_tree.m_lists.push_back(std::move(list));
        if (m_bDefined)
            m_tree.m_pVendorRow->setExpanded(true);
    }

    void OnEntry(const CPlotvaneLibrary &entry) override
    {
        // No list is open under a hidden vendor, and its entries are dropped.
        if (m_pList)
            m_pList->AddCopy(entry);
    }

private:
    CWizFpgaTree &m_tree;
    const bool m_bShowAll;
    bool m_bDefined = false;
    bool m_bShown = false;
    CLibEntryList *m_pList = nullptr;
};

CWizFpgaTree::CWizFpgaTree(IUserPrompt &prompt, QWidget *parent) : QTreeWidget(parent), m_prompt(prompt)
{
    setObjectName(QStringLiteral("fpgaTree"));
    setAccessibleName(tr("FPGA Libraries"));
    setHeaderHidden(true);
    setColumnCount(1);
    SetupImages();
}

CWizFpgaTree::~CWizFpgaTree()
{
    // The rows point into the lists: they go first.
    clear();
}

void CWizFpgaTree::SetupImages()
{
    for (int i = 0; i < kStripCount; ++i)
        m_images[static_cast<size_t>(i)] = FpgaStripPicture(i);
    setIconSize(QSize(kStripWidth, kStripWidth));
}

void CWizFpgaTree::Empty()
{
    clear();
    m_pVendorRow = nullptr;
    m_lists.clear();
}

void CWizFpgaTree::Load(Vendors vendors)
{
    Empty();
    std::string path;
    if (!FindLibsLst(m_prompt, path))
        return;
    const CWaitCursor wait;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    CFiller filler(*this, vendors == Vendors::All);
    ReadFpgaStatements(in, path, m_prompt, filler);
    m_pVendorRow = nullptr;
}

const CLibEntryList *CWizFpgaTree::RowLibraries(const QTreeWidgetItem *row)
{
    // A vendor row has no data under this role; the invalid QVariant then converts to a null
    // pointer, the same answer as for no row.
    return row ? static_cast<const CLibEntryList *>(row->data(0, kListRole).value<void *>()) : nullptr;
}

void CWizFpgaTree::GetChosen(CLibEntryList &chosen) const
{
    chosen.Assign(RowLibraries(currentItem()));
}
