#include "app/savemodified.h"

#include <cstring>
#include <string>

#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"

namespace {

std::string Replaced(std::string text, const char *what, const std::string &with)
{
    const size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, std::strlen(what), with);
    return text;
}

} // namespace

bool SaveModifiedDocument(CQuondelDoc &document, IUserPrompt &prompt)
{
    if (!document.IsModified())
        return true;
    const std::string name = document.GetPathName().empty() ? document.GetTitle() : document.GetPathName();
    switch (prompt.Message(Replaced("Save changes to %s?", "%s", name), PromptIcon::Exclamation,
                           PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes:
        // Go on once the changes are in the file, even when the project could not be made
        // active afterwards (that failure has been shown).
        document.OnFileSave();
        return !document.IsModified();
    case PromptAnswer::No: return true;
    default: return false;
    }
}
