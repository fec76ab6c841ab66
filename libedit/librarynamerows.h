#pragma once
// The names of one kind in one library, as the listed rows of the library's group row in
// the project tree (Symbols, Schematics): sorted with letter case ignored, a shadowed name
// dimmed with a tool tip naming the place that wins, a name that a Megafile before the
// library may hide saying so. Nothing is made a row at a time: the sorted order is made when
// the view first asks for a row.

#include <memory>
#include <vector>

#include "framework/widgets/listedrows.h"
#include "project/resolutionindex.h"

class CLibraryNameRows : public CListedRows {
public:
    CLibraryNameRows(std::shared_ptr<const ResolutionIndex> index, int source, NameKind kind);

    int Count() const override;
    QString Text(int row) const override;
    QString ToolTip(int row) const override;
    bool Dimmed(int row) const override;

    // The index of the name shown at row in the source's names.
    int NameIndexAt(int row) const;
    // Whether the rows read from this index and source would show what these show; then
    // they may read from it instead (Rebind), and the view need not hear of it.
    bool ShowsAsUnder(const ResolutionIndex &index, int source) const;
    void Rebind(std::shared_ptr<const ResolutionIndex> index, int source);

private:
    std::shared_ptr<const ResolutionIndex> m_index;
    int m_source;
    NameKind m_kind;
    mutable std::vector<int> m_order; // name indexes by name; made when first asked
};

// "hidden by %1": the place that wins, as the window labels it.
QString HiddenByText(const ResolutionIndex &index, int winner);
// "may be hidden by the Megafile %1".
QString MayBeHiddenText(const ResolutionIndex &index, int megafile);
// A place's label for the window (its bytes as a file name).
QString SourceLabel(const ResolutionIndex &index, int source);
