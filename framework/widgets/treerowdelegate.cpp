/*
 * Draws and measures the rows of a tree shown in a flat item view. Painting moves the item right
 * by the row's indentation, puts the expand box in the last level of that space and leaves picture
 * and text to QStyledItemDelegate. The size hint adds the same indentation to the width.
 */
#include "framework/widgets/treerowdelegate.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

#include "framework/widgets/treerows.h"

CTreeRowDelegate::CTreeRowDelegate(QAbstractItemView &view, const ITreeRows &tree)
    : QStyledItemDelegate(&view), m_view(view), m_tree(tree)
{
}

void CTreeRowDelegate::PaintBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                const QRect &cell) const
{
    const bool expanded = m_tree.isExpanded(index);
    if (const QIcon *box = m_tree.ExpandBox(expanded)) {
        // Our own plus and minus boxes in the indentation cell just before the row.
        const int side = std::min({cell.width(), cell.height(), 16});
        const QRect target(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
        box->paint(painter, target);
        return;
    }
    QStyleOption branch;
    // This fills rectangle, palette and state from the whole view, so the row's own values must be
    // set after it.
    branch.initFrom(&m_view);
    branch.rect = cell;
    branch.palette = option.palette;
    branch.state = QStyle::State_Item | QStyle::State_Children | (expanded ? QStyle::State_Open : QStyle::State_None);
    if (option.state & QStyle::State_Enabled)
        branch.state |= QStyle::State_Enabled;
    m_view.style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, painter, &m_view);
}

void CTreeRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cap stops the item from starting beyond the right edge of a narrow column.
    const int indent = std::min(m_tree.IndentOf(index), option.rect.width());
    QStyleOptionViewItem item = option;
    item.rect.setLeft(option.rect.left() + indent);
    if (indent > 0 && m_tree.HasRows(index)) {
        // With levels of 20 pixels, a row indented by 40 has its box in pixels 20 to 39.
        const QRect cell(item.rect.left() - m_tree.indentation(), option.rect.top(), m_tree.indentation(),
                         option.rect.height());
        PaintBox(painter, option, index, cell);
    }
    QStyledItemDelegate::paint(painter, item, index);
}

QSize CTreeRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // With icons 16 high, no row is lower than 18.
    size.setHeight(std::max(size.height(), m_view.iconSize().height() + 2));
    size.rwidth() += m_tree.IndentOf(index);
    return size;
}
