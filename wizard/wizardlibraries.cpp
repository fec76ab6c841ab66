#include "wizard/wizardlibraries.h"

#include "project/clibrarygroup.h"
#include "project/cquondeldoc.h"

CLibOpList RemovalOfAllLibraries(const CQuondelDoc &document)
{
    CLibOpList operations;
    for (int i = 0; i < document.GetNumLibraries(); ++i)
        operations.Append(std::make_unique<CLibDelete>(0));
    return operations;
}

CWizLibraryList CopiesOf(const CLibraryGroup &group)
{
    CWizLibraryList copies;
    for (const auto &entry : group.Entries())
        copies.push_back(std::make_unique<CPlotvaneLibrary>(*entry));
    return copies;
}
