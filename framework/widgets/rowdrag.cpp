/*
 * Turns a left press and a long enough move on a view's viewport into a drag of one row, and marks
 * where that row would land. The press leaves its row and point for the moves that follow. The
 * dragged data holds this object's random token and a row number, and RowOf() checks both when the
 * data comes back. No row is moved here: that is left to the code that takes the drop.
 */
#include "framework/widgets/rowdrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QMimeData>
#include <QMouseEvent>
#include <QUuid>

#include <algorithm>

CRowDrag::CRowDrag(QAbstractItemView &view)
    : QObject(&view), m_view(view), m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QWidget *viewport = m_view.viewport();
    m_pViewport = viewport;
    viewport->installEventFilter(this);
    m_pMarker = new QFrame(viewport);
    m_pMarker->setObjectName(QStringLiteral("rowDropMarker"));
    m_pMarker->setAutoFillBackground(true);
    m_pMarker->setBackgroundRole(QPalette::Highlight);
    // The line lies over the rows, so the mouse has to reach the viewport beneath it.
    m_pMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pMarker->hide();
}

void CRowDrag::MarkDrop(const QMimeData *data, const QPoint &position)
{
    const int from = data ? RowOf(*data) : -1;
    const int to = from == -1 ? -1 : RowAt(position);
    if (to == -1 || to == from) {
        m_pMarker->hide();
        return;
    }
    const QRect row = m_view.visualRect(m_view.model()->index(to, 0));
    // Row 5 dragged onto row 2 gets the line at the top of row 2; row 2 dragged onto row 5 gets it
    // at the bottom of row 5.
    const int y = to < from ? row.top() : row.bottom();
    // Inside the viewport also at its first and last rows.
    constexpr int kThickness = 3;
    // In a viewport 100 high, a row ending at 99 gives 98, clamped to 97, so all three pixels
    // show. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    const int top = std::clamp(y - 1, 0, std::max(0, m_view.viewport()->height() - kThickness));
    m_pMarker->setGeometry(0, top, m_view.viewport()->width(), kThickness);
    m_pMarker->show();
    m_pMarker->raise();
}

const QWidget *CRowDrag::DropMarker() const
{
    return m_pMarker->isVisible() ? m_pMarker : nullptr;
}

std::unique_ptr<QMimeData> CRowDrag::RowData(int row) const
{
    auto data = std::make_unique<QMimeData>();
    // The token has no space in it, so RowOf() can split at the space and expect exactly two
    // parts.
    data->setData(QLatin1String(kFormat), (m_token + QLatin1Char(' ') + QString::number(row)).toLatin1());
    return data;
}

int CRowDrag::RowOf(const QMimeData &data) const
{
    const QString text = QString::fromLatin1(data.data(QLatin1String(kFormat)));
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2 || parts[0] != m_token)
        return -1;
    bool ok = false;
    const int row = parts[1].toInt(&ok);
    const QAbstractItemModel *model = m_view.model();
    // Rows may have gone since the drag began, so the number is checked against the present count.
    if (!ok || model == nullptr || row < 0 || row >= model->rowCount())
        return -1;
    return row;
}

int CRowDrag::RowAt(const QPoint &position) const
{
    const QModelIndex index = m_view.indexAt(position);
    if (index.isValid())
        return index.row();
    const QAbstractItemModel *model = m_view.model();
    return model ? model->rowCount() - 1 : -1;
}

bool CRowDrag::eventFilter(QObject *watched, QEvent *event)
{
    // The view is not asked for its viewport here: while the view is being destroyed its
    // viewport still sends events (a child going, its own end), and the view is no longer
    // a scroll area then.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove)
        return false;
    if (watched != m_pViewport)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_nPressedRow = -1;
        if (mouse->button() == Qt::LeftButton) {
            m_pressedAt = mouse->position().toPoint();
            const QModelIndex index = m_view.indexAt(m_pressedAt);
            m_nPressedRow = index.isValid() ? index.row() : -1;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_nPressedRow = -1;
    } else if (event->type() == QEvent::MouseMove) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_nPressedRow < 0 || !(mouse->buttons() & Qt::LeftButton) ||
            (mouse->position().toPoint() - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return false;
        const int row = m_nPressedRow;
        // Cleared before exec(), which returns only when the drag has ended: another drag then
        // needs a new press.
        m_nPressedRow = -1;
        auto *drag = new QDrag(m_view.viewport()); // Qt deletes it when the drag ends
        drag->setMimeData(RowData(row).release());
        drag->exec(Qt::MoveAction);
        return true;
    }
    return false;
}
