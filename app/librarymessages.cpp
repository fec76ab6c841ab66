/*
 * Hands kvlib a routine that shows each of its messages as an error prompt, a null text as empty.
 */
#include "app/librarymessages.h"

#include <kvlib/kverr.h>

#include "framework/widgets/cqtuserprompt.h"

namespace {

void ShowLibraryMessage(const char *text)
{
    CQtUserPrompt prompt;
    prompt.ShowText(text != nullptr ? text : "", PromptIcon::Error);
}

} // namespace

void InstallLibraryMessageBoxes()
{
    kvSetMessageBoxRoutine(ShowLibraryMessage);
}
