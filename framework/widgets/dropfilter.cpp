/*
 * Answers a widget's drag events from an event filter that consumes them, so the widget's own drag
 * handlers do not run. Enter, move and drop each ask m_accepts afresh, and no verdict is kept
 * between them.
 */
#include "framework/widgets/dropfilter.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <memory>

CDropFilter::CDropFilter(QWidget &target, Accepts accepts, Dropped dropped, Hovering hovering)
    : QObject(&target), m_target(target), m_accepts(std::move(accepts)), m_dropped(std::move(dropped)),
      m_hovering(std::move(hovering))
{
    m_target.setAcceptDrops(true);
    m_target.installEventFilter(this);
}

bool CDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_target)
        return false;
    switch (event->type()) {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const bool taken = drag->mimeData() != nullptr && m_accepts(*drag->mimeData());
        if (taken)
            drag->acceptProposedAction();
        else
            drag->ignore();
        if (m_hovering)
            m_hovering(taken ? drag->mimeData() : nullptr, drag->position().toPoint());
        return true;
    }
    case QEvent::DragLeave:
        if (m_hovering)
            m_hovering(nullptr, {});
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        // Reset before the data is judged, so a refused drop clears the hover display too; Qt
        // sends no DragLeave after a drop.
        if (m_hovering)
            m_hovering(nullptr, {});
        if (data == nullptr || !m_accepts(*data)) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Acted on once the drop has ended: what it does may ask the user (a message, the
        // save question), and the file manager waits for the drop's end until then.
        auto copy = std::make_shared<QMimeData>();
        // The event's data may not outlive this handler, so the bytes of each format are copied
        // now.
        for (const QString &format : data->formats())
            copy->setData(format, data->data(format));
        const QPoint position = drop->position().toPoint();
        // With this as context, the call is dropped if the filter, a child of the target, is
        // destroyed first.
        QTimer::singleShot(0, this, [this, copy, position] { m_dropped(*copy, position); });
        return true;
    }
    default:
        return false;
    }
}
