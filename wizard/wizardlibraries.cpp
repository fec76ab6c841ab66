/*
 * Derives lists of operations and entries from a document or group it leaves unchanged.
 */
#include "wizard/wizardlibraries.h"

#include "project/clibrarygroup.h"
#include "project/cquondeldoc.h"

CLibOpList RemovalOfAllLibraries(const CQuondelDoc &document)
{
    CLibOpList operations;
    // Each deletion moves the next library to index 0, so three libraries give three deletions of
    // 0.
    for (int i = 0; i < document.GetNumLibraries(); ++i)
        operations.Append(std::make_unique<CLibDelete>(0));
    return operations;
}

CLibEntryList CopiesOf(const CLibraryGroup &group)
{
    CLibEntryList copies;
    for (const auto &entry : group.Entries())
        copies.AddCopy(*entry);
    return copies;
}
