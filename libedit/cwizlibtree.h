#pragma once
// The library list of the wizard's library page: a plain tree of one top-level row per
// library, with the library's label and the picture of its type (crossed out when the
// library is missing on disk). Each row refers to the entry it was filled from (not owned),
// so the list filled from must outlive the rows, until the next Fill.

#include <QTreeWidget>

class CLibraryGroup;
class CPlotvaneLibrary;

class CWizLibTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit CWizLibTree(QWidget *parent = nullptr);

    // The pictures of the eight picture indexes, Readonly to Primary and then missing.
    void SetupImages();
    // Deletes all rows, then one row per entry in order (each entry's disk test refreshed).
    void Fill(CLibraryGroup &group);
    // The entry of the current row, or none.
    CPlotvaneLibrary *GetCurrentEntry() const;
    // The current row's position among the rows; -1 when no row is current.
    int GetCurrentIndex() const;
    // Makes the row at n current and gives the tree the focus; n at or beyond the number of
    // rows (or below 0) leaves no row current.
    void SelectIndex(int n);

private:
    QList<QIcon> m_images;
};
