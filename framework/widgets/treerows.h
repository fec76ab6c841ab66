#pragma once
// What the tree component's row drawing and accessibility ask of it: the tree's state of a
// shown row (whether it has rows, whether they are shown), its indentation, and expanding
// and collapsing it.

#include <QModelIndex>

class QIcon;

class ITreeRows {
public:
    virtual ~ITreeRows() = default;
    // Whether a shown row shows rows below it or can make some (it has an expand box).
    virtual bool HasRows(const QModelIndex &index) const = 0;
    virtual bool isExpanded(const QModelIndex &index) const = 0;
    virtual void expand(const QModelIndex &index) = 0;
    virtual void collapse(const QModelIndex &index) = 0;
    // Where a shown row's item (picture and text) begins, from the row's left.
    virtual int IndentOf(const QModelIndex &index) const = 0;
    // The width of one level of indentation.
    virtual int indentation() const = 0;
    // The box drawn before a row with rows, none for the style's own.
    virtual const QIcon *ExpandBox(bool expanded) const = 0;
};
