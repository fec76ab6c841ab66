#pragma once
// Drop handling put on a widget from outside (an event filter), so that a view keeps its
// own class: the widget takes a drag when `accepts` says so and shows the ordinary "no"
// cursor otherwise; a drop it takes goes to `dropped` with the point in the widget, from
// the event loop once the drop itself has ended (with a copy of the dragged data).
//
// For an item view, install it on the view's viewport(), where the drag events arrive.

#include <QObject>
#include <QPoint>

#include <functional>

class QMimeData;
class QWidget;

class CDropFilter : public QObject {
    Q_OBJECT

public:
    using Accepts = std::function<bool(const QMimeData &data)>;
    using Dropped = std::function<void(const QMimeData &data, const QPoint &position)>;
    // Where a drag that the widget takes is now (to show where it would land); none when it
    // has left or been dropped or refused.
    using Hovering = std::function<void(const QMimeData *data, const QPoint &position)>;

    // Becomes a child of target, which it makes accept drops.
    CDropFilter(QWidget &target, Accepts accepts, Dropped dropped, Hovering hovering = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_target;
    Accepts m_accepts;
    Dropped m_dropped;
    Hovering m_hovering;
};
