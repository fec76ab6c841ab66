#include "framework/widgets/programpictures.h"

#include <QCoreApplication>
#include <QHash>

#include "framework/widgets/deferredpicture.h"

#include <functional>
#include <iterator>

namespace {

struct PictureFile {
    int bitmap;
    const char *file;
};

constexpr PictureFile kPictures[] = {
    {kBitmapMinusPressed, "box-minus-pressed"},
    {kBitmapMinus, "box-minus"},
    {kBitmapPlusPressed, "box-plus-pressed"},
    {kBitmapPlus, "box-plus"},
    {kBitmapPrimary, "lib-primary"},
    {kBitmapMegafile, "lib-megafile"},
    {kBitmapReadonly, "lib-readonly"},
    {kBitmapWriteable, "lib-writeable"},
    {kBitmapFpgaActel, "fpga-vendor-actel"},
    {kBitmapFpgaAltera, "fpga-vendor-altera"},
    {kBitmapFpgaXilinx, "fpga-vendor-xilinx"},
    {kBitmapFpgaChip, "fpga-chip"},
    {kBitmapFpgaLibrary, "fpga-books"},
    {kBitmapMegafileMissing, "lib-megafile-missing"},
    {kBitmapPrimaryMissing, "lib-primary-missing"},
    {kBitmapReadonlyMissing, "lib-readonly-missing"},
    {kBitmapWriteableMissing, "lib-writeable-missing"},
    {kBitmapEditorLinked, "editor-linked"},
    {kBitmapFpgaLucent, "fpga-vendor-lucent"},
};

// The strip's pictures are the same drawings as the single bitmaps.
constexpr int kStrip[kStripCount] = {kBitmapFpgaLibrary, kBitmapFpgaActel, kBitmapFpgaXilinx,
                                     kBitmapFpgaAltera,  kBitmapFpgaLucent, kBitmapFpgaChip};

// Reading an SVG file is the costly part of a picture; each one is read when it is first
// drawn (most are never drawn at start, or at all) and then shared (a QIcon is a shared
// handle, and it renders each size it is asked for once).
// The pictures go when the application object goes, before the picture machinery does.
QHash<QString, QIcon> &Icons()
{
    static QHash<QString, QIcon> s_icons;
    return s_icons;
}

QIcon CachedIcon(const QString &key, const std::function<QIcon()> &make)
{
    QHash<QString, QIcon> &s_icons = Icons();
    if (s_icons.isEmpty() && QCoreApplication::instance())
        qAddPostRoutine([] { Icons().clear(); });
    const auto found = s_icons.constFind(key);
    if (found != s_icons.cend())
        return *found;
    return *s_icons.insert(key, make());
}

// By picture index: Readonly, Writeable, Megafile, Primary, then the same missing on disk.
constexpr int kLibraryImageBitmaps[] = {kBitmapReadonly,        kBitmapWriteable,        kBitmapMegafile,
                                        kBitmapPrimary,         kBitmapReadonlyMissing,  kBitmapWriteableMissing,
                                        kBitmapMegafileMissing, kBitmapPrimaryMissing};

} // namespace

int LibraryImageBitmap(int image)
{
    return image >= 0 && image < static_cast<int>(std::size(kLibraryImageBitmaps)) ? kLibraryImageBitmaps[image] : 0;
}

QString ProgramPicturePath(int bitmap)
{
    for (const PictureFile &picture : kPictures) {
        if (picture.bitmap == bitmap)
            return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture.file));
    }
    return {};
}

QIcon ProgramPicture(int bitmap)
{
    const QString path = ProgramPicturePath(bitmap);
    return path.isEmpty() ? QIcon() : CachedIcon(path, [&path] { return DeferredPicture(path); });
}

QIcon ThemedPicture(const char *themeName, const char *file)
{
    const QString name = QLatin1String(themeName);
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file));
    return CachedIcon(name + QLatin1Char('|') + path, [&] { return QIcon::fromTheme(name, DeferredPicture(path)); });
}

QIcon OwnPicture(const char *file)
{
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file));
    return CachedIcon(path, [&path] { return DeferredPicture(path); });
}

QIcon TutorialStripPicture(int index)
{
    static constexpr const char *kFiles[kTutorialStripCount] = {"tutorial-working", "tutorial-installed"};
    if (index < 0 || index >= kTutorialStripCount)
        return {};
    const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kFiles[index]));
    return CachedIcon(path, [&path] { return DeferredPicture(path); });
}

QIcon FpgaStripPicture(int index)
{
    return index >= 0 && index < kStripCount ? ProgramPicture(kStrip[index]) : QIcon();
}
