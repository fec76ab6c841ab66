#pragma once
// A drag as the window system delivers it to a widget (enter, then drop), for widget tests:
// QTest has no drag of its own, and a real drag needs a person or a desktop.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>

// The text/uri-list a file manager drags: local paths as file URLs, other texts as URLs.
inline std::unique_ptr<QMimeData> UriListData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << (path.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(path) : QUrl(path));
    data->setUrls(urls);
    return data;
}

// Whether the widget takes the drag when it enters at point (false: the "no" cursor).
inline bool DragEnters(QWidget &target, const QMimeData &data, const QPoint &point)
{
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    return enter.isAccepted();
}

// Enters at from, then moves to point (the drag stays over the widget); whether the widget
// takes it there.
inline bool DragMoves(QWidget &target, const QMimeData &data, const QPoint &from, const QPoint &point)
{
    if (!DragEnters(target, data, from))
        return false;
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    return move.isAccepted();
}

// The drag leaves the widget.
inline void DragLeaves(QWidget &target)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(&target, &leave);
}

// Enters, then drops at point; whether the drop was taken.
inline bool DropOn(QWidget &target, const QMimeData &data, const QPoint &point)
{
    if (!DragEnters(target, data, point))
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}
