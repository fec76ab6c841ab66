#include "framework/widgets/deferredpicture.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <memory>

namespace {

// The file's own picture, shared by the copies of one deferred picture and made once.
struct FilePicture {
    explicit FilePicture(const QString &file) : path(file) {}

    const QIcon &Made()
    {
        if (!made) {
            icon = QIcon(path);
            made = true;
        }
        return icon;
    }

    QString path;
    QIcon icon;
    bool made = false;
};

class DeferredPictureEngine final : public QIconEngine {
public:
    explicit DeferredPictureEngine(std::shared_ptr<FilePicture> picture) : m_picture(std::move(picture)) {}

    // QIcon::pixmap at a scale of 1 asks its engine for the size and marks the result as
    // unscaled, which is what an engine answers. At higher scales QIcon asks
    // scaledPixmap, whose default answer comes back here at the scaled size, as it
    // does for the engine of an SVG file.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_picture->Made().pixmap(size, 1.0, mode, state);
    }

    // The picture made from the file answers it, without rendering a pixmap for it.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_picture->Made().actualSize(size, mode, state);
    }

    // QIcon::paint has already fitted the rectangle to actualSize; the file's picture fits
    // it again to the same rectangle.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_picture->Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_picture->Made().availableSizes(mode, state);
    }

    QString iconName() override { return m_picture->Made().name(); }

    bool isNull() override { return m_picture->Made().isNull(); }

    QIconEngine *clone() const override { return new DeferredPictureEngine(m_picture); }

private:
    std::shared_ptr<FilePicture> m_picture;
};

} // namespace

QIcon DeferredPicture(const QString &path)
{
    // QIcon owns its engine.
    return QIcon(new DeferredPictureEngine(std::make_shared<FilePicture>(path)));
}
