#pragma once
// The program's pictures by resource number: the library entry types present and missing,
// the expand and button boxes, the toolbar buttons. All are SVG, so they stay sharp at any
// scale factor.

#include <QIcon>

// Bitmap resource numbers of the library displays.
enum ProgramBitmap {
    kBitmapMinusPressed = 130,
    kBitmapMinus = 131, // expanded box
    kBitmapPlusPressed = 132,
    kBitmapPlus = 133,  // collapsed box
    kBitmapPrimary = 134,
    kBitmapMegafile = 135,
    kBitmapReadonly = 136,
    kBitmapWriteable = 137,
    kBitmapMegafileMissing = 160,
    kBitmapPrimaryMissing = 161,
    kBitmapReadonlyMissing = 162,
    kBitmapWriteableMissing = 163,
    kBitmapEditorLinked = 183 // the schematic editor is linked
};

// The bitmap of a library entry's picture index (its type, plus kMissingImageOffset when
// the library is missing on disk), 0..7; 0 for any other index.
int LibraryImageBitmap(int image);
// The picture of a bitmap resource number; a null icon for a number the program lacks.
QIcon ProgramPicture(int bitmap);
// The resource path of its SVG (":/icons/..."), or "" for a number the program lacks.
QString ProgramPicturePath(int bitmap);
// A toolbar or window picture: the desktop theme's icon of that name when the theme has
// one, otherwise ours (":/icons/<file>.svg").
QIcon ThemedPicture(const char *themeName, const char *file);
