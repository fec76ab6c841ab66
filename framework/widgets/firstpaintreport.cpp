#include "framework/widgets/firstpaintreport.h"

#include <QByteArray>
#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

#include <xcb/xcb.h>

namespace {

constexpr char kFirstPaintFdVariable[] = "QUONDEL_FIRST_PAINT_FD";

// A round trip to the X server: every request sent before it (the painted picture among
// them) has been handled there. The event loop is not run meanwhile, so work that the
// program put off until after its first paint is not counted as part of it (as the
// event processing of QGuiApplication::sync would). Other window systems are not asked.
void RoundTripToWindowSystem()
{
    const auto *x11 = qApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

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
        RoundTripToWindowSystem();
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
