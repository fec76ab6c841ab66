// A picture read when it is first drawn gives the very pixels of the file's own picture
// (QIcon of the same path) at every size, scale, mode and state, drawn as a pixmap or
// painted into a rectangle, and reads its file only then.

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "framework/widgets/deferredpicture.h"

namespace {

// The path starts at the source directory fixed at build time, so the test does not depend on the
// directory it is run from.
QString Picture(const char *name)
{
    return QStringLiteral(QUONDEL_SOURCE_DIR "/data/icons/%1.svg").arg(QLatin1String(name));
}

// The icon painted into rect of an image of size at scale, centred or at the top left.
QImage Painted(const QIcon &icon, const QSize &size, qreal scale, const QRect &rect, Qt::Alignment alignment,
               QIcon::Mode mode)
{
    // The image is sized in device pixels: 60 by 40 at scale 1.5 becomes 90 by 60. With the ratio
    // set before the painter starts, rect stays in logical units at every scale.
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, which would make two equal paintings compare as
    // different.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect, alignment, mode);
    painter.end();
    return image;
}

const QIcon::Mode kModes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};

} // namespace

class TestDeferredPicture : public QObject {
    Q_OBJECT

private slots:
    void givesTheFilesOwnPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qreal>("scale");
        // Six pictures at three scales make 18 rows of test data.
        for (const char *name : {"lib-readonly", "box-minus", "new", "undo", "quondel", "fpga-books"}) {
            for (const qreal scale : {1.0, 1.5, 2.0})
                QTest::addRow("%s at %.1f", name, scale) << Picture(name) << scale;
        }
    }

    void givesTheFilesOwnPicture()
    {
        QFETCH(QString, path);
        QFETCH(qreal, scale);
        const QIcon own(path);
        const QIcon deferred = DeferredPicture(path);
        QCOMPARE(deferred.isNull(), own.isNull());
        QVERIFY(!deferred.isNull());
        for (const QIcon::Mode mode : kModes) {
            QCOMPARE(deferred.availableSizes(mode), own.availableSizes(mode));
            for (const QSize size : {QSize(13, 13), QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(48, 30)}) {
                for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
                    const QPixmap mine = deferred.pixmap(size, scale, mode, state);
                    const QPixmap theirs = own.pixmap(size, scale, mode, state);
                    QVERIFY(!theirs.isNull());
                    // Comparing two QImages covers size and pixels but not the ratio, so the ratio
                    // is checked on its own.
                    QCOMPARE(mine.devicePixelRatio(), theirs.devicePixelRatio());
                    QCOMPARE(mine.toImage(), theirs.toImage());
                }
                QCOMPARE(deferred.actualSize(size, mode), own.actualSize(size, mode));
                // The rectangle is 5 wider and 1 taller than the size, so centred and top-left
                // painting can differ. The largest, 53 by 31 at (3, 2), still fits into the 60 by
                // 40 image.
                const QRect rect(QPoint(3, 2), size + QSize(5, 1));
                for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignCenter), Qt::AlignLeft | Qt::AlignTop}) {
                    QCOMPARE(Painted(deferred, QSize(60, 40), scale, rect, alignment, mode),
                             Painted(own, QSize(60, 40), scale, rect, alignment, mode));
                }
            }
        }
    }

    void aMissingFileGivesNoPicture()
    {
        const QString path = QStringLiteral("/nonexistent/quondel-picture.svg");
        QCOMPARE(DeferredPicture(path).isNull(), QIcon(path).isNull());
        QVERIFY(DeferredPicture(path).pixmap(QSize(22, 22)).isNull());
    }

    void readsItsFileWhenFirstDrawn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("later.svg"));
        // Nothing exists at this path yet. The file is copied there afterwards, so a picture can
        // only come out if the path is read at drawing time.
        const QIcon deferred = DeferredPicture(path);
        QVERIFY(QFile::copy(Picture("lib-readonly"), path));
        const QPixmap drawn = deferred.pixmap(QSize(22, 22));
        QVERIFY(!drawn.isNull());
        QCOMPARE(drawn.toImage(), QIcon(Picture("lib-readonly")).pixmap(QSize(22, 22)).toImage());
    }

    void aCopyDrawsTheSamePicture()
    {
        const QIcon deferred = DeferredPicture(Picture("save"));
        QIcon copy = deferred;
        // QIcon copies share one engine until they are detached. Without this call the test would
        // draw from the original's engine again.
        copy.detach(); // a copy of the engine
        QCOMPARE(copy.pixmap(QSize(24, 24)).toImage(), QIcon(Picture("save")).pixmap(QSize(24, 24)).toImage());
    }
};

QTEST_MAIN(TestDeferredPicture)
#include "test_deferredpicture.moc"
