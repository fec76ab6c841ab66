/*
 * Builds, without running it, the two-step operation list that gives one library entry a new path.
 */
#include "libedit/librarypathchange.h"

#include "libedit/clibop.h"
#include "project/cquondeldoc.h"

std::unique_ptr<CLibOpList> LibraryPathChange(const CQuondelDoc &document, int index, const std::string &path)
{
    const CPlotvaneLibrary *entry = document.GetLibraries().GetAt(index);
    if (entry == nullptr)
        return nullptr;
    auto operations = std::make_unique<CLibOpList>();
    operations->Append(std::make_unique<CLibDelete>(index));
    // The delete ahead of it closes the gap, so the same index restores the old place.
    operations->Append(std::make_unique<CLibAdd>(path, entry->GetAlias(), entry->GetType(), index));
    return operations;
}
