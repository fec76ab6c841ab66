/*
 * Builds the callbacks with which a dialog looks for libraries and moves one to a new path. The
 * search merges two lists of roots; the move runs a recorded change against the document and, if
 * that stops half way, restores the old entry from a copy. Document, prompt and chooser are held
 * by reference or pointer, so they must outlive the returned services.
 */
#include "app/checkrelocation.h"

#include <algorithm>

#include "framework/core/iuserprompt.h"
#include "libedit/clibop.h"
#include "libedit/fpgavendorroots.h"
#include "libedit/librarypathchange.h"
#include "project/cquondeldoc.h"
#include "project/kpjfile.h"
#include "project/libraryfinder.h"

LibraryRelocationServices CheckRelocationServices(CQuondelDoc &document, IUserPrompt &prompt,
                                                  IDirectoryChooser &chooser, LibraryOperationsRunner apply)
{
    LibraryRelocationServices services;
    services.roots = [&prompt] {
        std::vector<std::string> roots = LibrarySearchRootsSetting();
        // The user's roots keep their place in front, and a root already listed is not added
        // twice: {a, b} and {b, c} give a, b, c.
        for (std::string &root : FpgaVendorRoots(prompt))
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(std::move(root));
        return roots;
    };
    services.chooser = &chooser;
    services.use = [&document, apply = std::move(apply)](int index, const std::string &path) {
        const CPlotvaneLibrary *entry = document.GetLibraries().GetAt(index);
        const std::unique_ptr<CLibOpList> change = LibraryPathChange(document, index, path);
        if (entry == nullptr || !change)
            return false;
        // Copied before the change runs, because the change may remove the entry and leave the
        // pointer dangling.
        const KpjEntry before{entry->GetPath(), entry->GetAlias(), entry->GetType()};
        const int count = document.GetNumLibraries();
        // As the dialog's OK runs its operations; a refusal has been shown by the list.
        const LibOpsEnd end = apply ? apply(*change) : change->Run(document);
        if (end == LibOpsEnd::Done) {
            document.SetModifiedFlag(true);
            document.UpdateAllViews();
            return true;
        }
        // Removed but not added again: the library goes back where it was, not lost.
        if (document.GetNumLibraries() < count)
            document.AddLib(before.path.c_str(), before.alias.c_str(), before.type, index);
        document.UpdateAllViews();
        return false;
    };
    return services;
}
