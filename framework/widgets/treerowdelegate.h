#pragma once
// How a row of the tree component is drawn and measured: its indentation, the expand box
// of a row with rows, then the picture and the text as an item view draws them. Every row
// is as high as a row with a picture, also those without one, so that the rows are of
// one height and the view places them by arithmetic.

#include <QStyledItemDelegate>

class ITreeRows;
class QAbstractItemView;

class CTreeRowDelegate : public QStyledItemDelegate {
public:
    CTreeRowDelegate(QAbstractItemView &view, const ITreeRows &tree);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void PaintBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                  const QRect &cell) const;

    QAbstractItemView &m_view;
    const ITreeRows &m_tree;
};
