#pragma once
// The program's pictures by resource number: the library entry types present and missing,
// the expand and button boxes, the toolbar buttons, the FPGA vendors' badges, the chip and
// the books. All are SVG, so they stay sharp at any scale factor.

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
    kBitmapFpgaActel = 138,
    kBitmapFpgaAltera = 139,
    kBitmapFpgaXilinx = 140,
    kBitmapFpgaChip = 141,    // a vendor the program has no badge for
    kBitmapFpgaLibrary = 159, // books: one FPGA library
    kBitmapMegafileMissing = 160,
    kBitmapPrimaryMissing = 161,
    kBitmapReadonlyMissing = 162,
    kBitmapWriteableMissing = 163,
    kBitmapEditorLinked = 183, // the schematic editor is linked
    kBitmapFpgaLucent = 196
};

// The wizard's FPGA picture strip (bitmap 191): its pictures by index.
enum FpgaStripPicture {
    kStripBooks = 0,
    kStripActel = 1,
    kStripXilinx = 2,
    kStripAltera = 3,
    kStripLucent = 4,
    kStripChip = 5,
    kStripCount = 6
};

// The tutorial list's pictures (bitmap 192): by index.
enum TutorialStripPicture {
    kTutorialWorking = 0,   // a working copy
    kTutorialInstalled = 1, // a tutorial as the suite installed it
    kTutorialStripCount = 2
};

// The bitmap of a library entry's picture index (its type, plus kMissingImageOffset when
// the library is missing on disk), 0..7; 0 for any other index.
int LibraryImageBitmap(int image);
// The picture of a bitmap resource number; a null icon for a number the program lacks.
QIcon ProgramPicture(int bitmap);
// The picture at index of the FPGA strip; a null icon outside it.
QIcon FpgaStripPicture(int index);
// The picture at index of the tutorial strip; a null icon outside it.
QIcon TutorialStripPicture(int index);
// The resource path of its SVG (":/icons/..."), or "" for a number the program lacks.
QString ProgramPicturePath(int bitmap);
// A picture of a standard command (New, Open, Help...) by its freedesktop name: the desktop
// theme's icon of that name when the theme has one, otherwise ours (":/icons/<file>.svg").
// Only for standard names: a theme lookup that misses a name drops its last "-part" and
// tries again, so a name of the program's own ("quondel-libraries") would reach the
// program's icon "quondel".
QIcon ThemedPicture(const char *themeName, const char *file);
// A picture of the program's own (":/icons/<file>.svg": the program, Libraries, Wizard),
// always from the program's resources, so that it looks the same wherever it is installed.
QIcon OwnPicture(const char *file);
