#include "app/savemodified.h"

#include <string>

#include "framework/core/iuserprompt.h"
#include "project/cquondeldoc.h"

namespace {

// Argument: the document's file, or its title while it has none.
constexpr MessageId kSaveChangesQuestion{"App", QT_TRANSLATE_NOOP("App", "Save changes to %s?")};

} // namespace

bool SaveModifiedDocument(CQuondelDoc &document, IUserPrompt &prompt)
{
    if (!document.IsModified())
        return true;
    const std::string name = document.GetPathName().empty() ? document.GetTitle() : document.GetPathName();
    switch (prompt.Show(UserMessage(kSaveChangesQuestion, {name}), PromptIcon::Exclamation, PromptButtons::YesNoCancel)) {
    case PromptAnswer::Yes:
        // Go on once the changes are in the file, even when the project could not be made
        // active afterwards (that failure has been shown).
        document.OnFileSave();
        return !document.IsModified();
    case PromptAnswer::No: return true;
    default: return false;
    }
}
