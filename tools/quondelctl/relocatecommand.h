#pragma once
// quondelctl relocate: a path prefix replaced for every library of a project that the
// replacement turns from missing into present.

#include <cstdio>
#include <string>

class CQuondelDoc;

// Plans the replacement of from by to on the document's libraries and prints each change
// ("relocated", index, old path, new path, tab-separated) on out, and why a library under
// from is left alone on err. With apply, makes each change as the Library Search Order
// dialog's Change makes it (the entry removed, then added at its index with the new path).
// The number of changes, or -1 after saying why one could not be made.
int RelocateLibraries(CQuondelDoc &document, const std::string &from, const std::string &to, bool apply,
                      std::FILE *out, std::FILE *err, const std::string &prefix);
