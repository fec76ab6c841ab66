// The first-paint report: asked for, the program writes one line after its main window's
// first paint, none for another window's paint and none for later paints.

#include <QApplication>
#include <QTest>
#include <QMainWindow>

#include <fcntl.h>
#include <unistd.h>

#include "framework/widgets/firstpaintreport.h"

namespace {

// A pipe whose read end does not block.
struct Pipe {
    Pipe()
    {
        if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
            fds[0] = fds[1] = -1;
    }
    ~Pipe()
    {
        for (int fd : fds)
            if (fd >= 0)
                close(fd);
    }
    QByteArray Drain() const
    {
        QByteArray bytes;
        char buffer[64];
        ssize_t got = 0;
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, got);
        return bytes;
    }
    int fds[2];
};

} // namespace

class TestFirstPaintReport : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("QUONDEL_FIRST_PAINT_FD"); }

    void aWindowReportsItsFirstPaintOnce()
    {
        Pipe report;
        QVERIFY(report.fds[0] >= 0);
        qputenv("QUONDEL_FIRST_PAINT_FD", QByteArray::number(report.fds[1]));
        ReportFirstPaintWhenAsked();
        QWidget other; // not a main window: its paint is not reported
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QApplication::processEvents();
        QCOMPARE(report.Drain(), QByteArray());
        QMainWindow window;
        window.resize(100, 100);
        window.show();
        QByteArray written;
        QTRY_VERIFY((written += report.Drain()).size() > 0);
        QCOMPARE(written, QByteArray("painted\n"));
        // Later paints are not reported.
        window.repaint();
        window.resize(120, 120);
        QApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(report.Drain(), QByteArray());
    }
};

QTEST_MAIN(TestFirstPaintReport)
#include "test_firstpaintreport.moc"
