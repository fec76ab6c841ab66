#pragma once
// The Find name field's answer: where a name resolves, for symbols and schematics, with
// every copy in search order (the place used, the shadowed copies, and each Megafile
// before the place used that may hold it), and the library row to reveal.

#include <QString>

#include <string_view>

#include "project/resolutionindex.h"

struct FindNameAnswer {
    QString text; // one line a place, under a line a kind that holds the name
    int entry = -1; // the list index of the library used (symbols first); -1: none or the primary directory
    bool found = false; // some place holds the name, or a Megafile may
};

FindNameAnswer AnswerFindName(const ResolutionIndex &index, std::string_view name);
