#pragma once
// The tree of the new-project wizard's FPGA page: the vendors of libs.lst at the top, each
// with its FPGA libraries below it. A library row carries the library's entries in a
// CLibEntryList the tree owns; GetChosen hands out copies.

#include <array>
#include <memory>
#include <vector>

#include <QIcon>
#include <QTreeWidget>

#include "libedit/clibentrylist.h"

class IUserPrompt;

class CWizFpgaTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit CWizFpgaTree(IUserPrompt &prompt, QWidget *parent = nullptr);
    ~CWizFpgaTree() override;

    // The picture strip: books, the four vendors' badges, the generic chip.
    void SetupImages();
    // Empties the tree and fills it from libs.lst found along the suite's search path, read
    // afresh with the vendors' variables as they are now: every vendor, installed or not,
    // or only the installed ones.
    enum class Vendors { All, InstalledOnly };
    void Load(Vendors vendors);
    // Copies of the entries of the FPGA library row under the caret; empty for none or a
    // vendor row.
    void GetChosen(CLibEntryList &chosen) const;

    // The list a row carries, or none (a vendor row).
    static const CLibEntryList *RowLibraries(const QTreeWidgetItem *row);

private:
    class CFiller;
    void Empty();

    IUserPrompt &m_prompt;
    std::array<QIcon, 6> m_images;
    QTreeWidgetItem *m_pVendorRow = nullptr; // while loading
    std::vector<std::unique_ptr<CLibEntryList>> m_lists;
};
