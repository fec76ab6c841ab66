#pragma once
// Importing the libraries of an old search order (a plotvane.ini of the suite's earlier
// releases, or of any project) into the project document.
//
// Only the "dir" lines count: keyword, tag, path and alias, separated by blanks or tabs.
// The tag names the library's type ([r] Readonly, [rm] or [m] Megafile, [w] Writeable,
// [p] or [pw] Writeable when an alias follows, otherwise the primary directory's line,
// which is not a library); tags are compared without regard to letter case and the
// parentheses around the alias are dropped. A line whose keyword, tag, path or alias is
// longer than the format allows (254, 4, 255, 255 characters), whose path is missing, or
// whose path or alias holds a control character is skipped, and the lines after it are
// still read.

#include <string>
#include <string_view>
#include <vector>

#include "project/librarytype.h"

class CQuondelDoc;

struct ImportedLibrary {
    std::string path;
    std::string alias;
    LibraryType type = LibReadonly;
};

struct SearchOrderLines {
    std::vector<ImportedLibrary> libraries; // in file order
    int skipped = 0;                        // "dir" lines that name no library
};

// The libraries of a search order's text (lines end with LF or CR LF).
SearchOrderLines ParseSearchOrder(std::string_view text);

// Marks the document modified, then appends every library of the file at path with
// AddLib (a linked editor is offered each one). "Unable to read plotvane.ini" and false
// when the file cannot be read. imported, when given, receives the libraries the document
// took and the number of lines skipped.
bool ImportSearchOrder(CQuondelDoc &document, const char *path, SearchOrderLines *imported = nullptr);
