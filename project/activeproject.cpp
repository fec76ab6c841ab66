// Making a project the suite's active project (declared with the document).

#include "framework/core/filelock.h"
#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"
#include "project/iquondelhost.h"
#include "project/projectmessages.h"
#include "suite/ctarnwickoffice.h"

bool MakeActiveProject(CQuondelDoc &document, const char *projectFile, UnchangedFile unchanged)
{
    IQuondelHost &host = document.Host();
    if (!host.HasMainWindow())
        return false;
    CTarnwickOffice *office = host.Office();
    const auto refused = [&document] {
        document.UserPrompt().Show(kSetActiveProjectFailedMessage, PromptIcon::Error);
        return false;
    };
    // The office record never names a project whose search order is not in place, and
    // plotvane.ini is not replaced for a project the record cannot name: the record is
    // checked, and its lock taken, before plotvane.ini is touched, so a failed activation
    // changes nothing.
    CFileLock recordLock;
    const bool written = document.WriteSearchOrderFile(
        [&] { return office != nullptr && office->ReserveRecord(recordLock) ? true : refused(); }, unchanged);
    if (!written)
        return false;
    const std::string primary = document.GetPrimaryDirectory();
    if (!office->DefineActiveProject(projectFile, primary.c_str(), unchanged))
        return refused();
    return true;
}
