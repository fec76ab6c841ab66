#include "framework/widgets/firstpaintreport.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr char kFirstPaintFdVariable[] = "QUONDEL_FIRST_PAINT_FD";

// Watches the window's paint events until the first one; owned by the window.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QWidget &window, int fd) : QObject(&window), m_fd(fd) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            watched->removeEventFilter(this);
            // The window's own paint comes first; its children's and the hand-over of the
            // picture follow in the same pass, so the report waits for the next turn of
            // the event loop.
            QMetaObject::invokeMethod(this, &FirstPaintWatcher::Report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report()
    {
        // A round trip: the window system has handled every request sent before it.
        QGuiApplication::sync();
        static constexpr char kLine[] = "painted\n";
        ssize_t written = 0;
        do
            written = ::write(m_fd, kLine, sizeof kLine - 1);
        while (written < 0 && errno == EINTR);
        deleteLater();
    }

    int m_fd;
    bool m_bSeen = false;
};

} // namespace

void ReportFirstPaintWhenAsked(QWidget &window)
{
    const QByteArray value = qgetenv(kFirstPaintFdVariable);
    if (value.isEmpty())
        return;
    bool ok = false;
    const int fd = value.toInt(&ok);
    if (!ok || fd < 0)
        return;
    new FirstPaintWatcher(window, fd); // owned by the window
}
