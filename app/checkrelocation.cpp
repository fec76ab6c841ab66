#include "app/checkrelocation.h"

#include <algorithm>

#include "framework/core/iuserprompt.h"
#include "libedit/clibop.h"
#include "libedit/fpgavendorroots.h"
#include "libedit/librarypathchange.h"
#include "project/cquondeldoc.h"
#include "project/libraryfinder.h"

LibraryRelocationServices CheckRelocationServices(CQuondelDoc &document, IUserPrompt &prompt,
                                                  IDirectoryChooser &chooser)
{
    LibraryRelocationServices services;
    services.roots = [&prompt] {
        std::vector<std::string> roots = LibrarySearchRootsSetting();
        for (std::string &root : FpgaVendorRoots(prompt))
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(std::move(root));
        return roots;
    };
    services.chooser = &chooser;
    services.use = [&document](int index, const std::string &path) {
        const std::unique_ptr<CLibOpList> change = LibraryPathChange(document, index, path);
        // As the dialog's OK: a refusal is shown by the list and leaves the entry as it was.
        if (!change || !change->Execute(document) || change->m_bFailed)
            return false;
        document.SetModifiedFlag(true);
        document.UpdateAllViews();
        return true;
    };
    return services;
}
