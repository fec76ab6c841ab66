#include "libedit/droppedlibraries.h"

#include <memory>
#include <set>

#include "libedit/librarydirectory.h"
#include "libedit/libraryentrycheck.h"
#include "project/cquondeldoc.h"
#include "project/iquondelhost.h"

CLibOpList DroppedLibraryAdditions(CQuondelDoc &document, const std::vector<std::string> &directories)
{
    CLibOpList additions;
    std::set<std::string> seen;
    std::vector<CLibInfo> accepted;
    for (const std::string &directory : directories) {
        if (!seen.insert(directory).second)
            continue;
        std::string alias = GetDefaultAlias(directory);
        const LibraryType type = DefaultLibraryType(directory);
        if (!CheckLibraryEntry(document, document.UserPrompt(), directory, alias, type, -1, accepted))
            continue;
        additions.Append(std::make_unique<CLibAdd>(directory, alias, type, -1));
        accepted.push_back({directory, alias, type});
    }
    return additions;
}

bool AddDroppedLibraries(CQuondelDoc &document, const std::vector<std::string> &directories,
                         const LibraryOperationsRunner &apply)
{
    // As the library dialog does when it opens: an editor started after the program hears
    // of the additions.
    document.Host().ConnectEditor();
    CLibOpList additions = DroppedLibraryAdditions(document, directories);
    if (additions.IsEmpty())
        return false;
    const LibOpsEnd end = apply ? apply(additions) : additions.Run(document);
    if (end == LibOpsEnd::NothingApplied)
        return false;
    document.SetModifiedFlag(true);
    document.UpdateAllViews();
    return end == LibOpsEnd::Done;
}
