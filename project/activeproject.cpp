// Making a project the suite's active project (declared with the document).

#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"
#include "project/iquondelhost.h"
#include "suite/ctarnwickoffice.h"

bool MakeActiveProject(CQuondelDoc &document, const char *projectFile)
{
    IQuondelHost &host = document.Host();
    if (!host.HasMainWindow())
        return false;
    // The office record never names a project whose search order is not in place.
    if (!document.WriteSearchOrderFile())
        return false;
    CTarnwickOffice *office = host.Office();
    const std::string primary = document.GetPrimaryDirectory();
    if (office == nullptr || office->DefineActiveProject(projectFile, primary.c_str()) == 0) {
        document.UserPrompt().Message("Unable to set active project", PromptIcon::Error);
        return false;
    }
    return true;
}
