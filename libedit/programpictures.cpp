/*
 * Turns bitmap resource numbers into SVG icons through one table, from which both the path and the
 * icon are derived; themed pictures bypass the table and go by file name.
 */
#include "libedit/programpictures.h"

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
    {kBitmapMegafileMissing, "lib-megafile-missing"},
    {kBitmapPrimaryMissing, "lib-primary-missing"},
    {kBitmapReadonlyMissing, "lib-readonly-missing"},
    {kBitmapWriteableMissing, "lib-writeable-missing"},
};

} // namespace

QString ProgramPicturePath(int bitmap)
{
    // For example, 135 (kBitmapMegafile) gives ":/icons/lib-megafile.svg"; a number without a row
    // falls through to the empty string.
    for (const PictureFile &picture : kPictures) {
        if (picture.bitmap == bitmap)
            return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(picture.file));
    }
    return {};
}

QIcon ProgramPicture(int bitmap)
{
    const QString path = ProgramPicturePath(bitmap);
    // The empty path is caught here, so an unknown number yields an icon whose isNull() is true.
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QIcon ThemedPicture(const char *themeName, const char *file)
{
    return QIcon::fromTheme(QLatin1String(themeName),
                            QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(file))));
}
