#include "framework/widgets/firstpaintreport.h"

#include <QByteArray>
#include <QEvent>
#include <QApplication>
#include <QMainWindow>

#include <cerrno>
#include <unistd.h>

namespace {

constexpr char kFirstPaintFdVariable[] = "QUONDEL_FIRST_PAINT_FD";

// Watches the application's events until the first paint of a main window; owned by the
// application.
class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(QCoreApplication &application, int fd) : QObject(&application), m_fd(fd)
    {
        application.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_bSeen && qobject_cast<QMainWindow *>(watched)) {
            m_bSeen = true;
            QCoreApplication::instance()->removeEventFilter(this);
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

void ReportFirstPaintWhenAsked()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    const QByteArray value = qgetenv(kFirstPaintFdVariable);
    if (value.isEmpty())
        return;
    bool ok = false;
    const int fd = value.toInt(&ok);
    if (!ok || fd < 0)
        return;
    new FirstPaintWatcher(*application, fd); // owned by the application
}
