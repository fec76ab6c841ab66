#pragma once
// What the wizard's pages share about the project's libraries.

#include "libedit/clibentrylist.h"
#include "libedit/clibop.h"

class CLibraryGroup;
class CQuondelDoc;

// The operations that empty the document's list: one deletion of the first entry per
// entry. A new project starts from them, whatever the current project holds.
CLibOpList RemovalOfAllLibraries(const CQuondelDoc &document);
// Free copies of the group's entries, in order.
CLibEntryList CopiesOf(const CLibraryGroup &group);
