#pragma once
// Rows that a tree row shows from a list of its own instead of nodes: a library's names,
// of which there may be a hundred thousand. The model asks for a row's text, tool tip and
// dimming only when the view shows it, so no node is made for any of them.

#include <QString>

class CListedRows {
public:
    virtual ~CListedRows() = default;
    virtual int Count() const = 0;
    virtual QString Text(int row) const = 0;
    virtual QString ToolTip(int row) const = 0;
    // Drawn as the style draws disabled text.
    virtual bool Dimmed(int row) const = 0;
};
