#include "wizard/tutorialstart.h"

#include "framework/core/iuserprompt.h"
#include "framework/core/textformat.h"
#include "libedit/fpgalibrarysource.h"
#include "project/cquondeldoc.h"
#include "tutorial/ctutorial.h"

namespace {

constexpr const char *kNoImport =
    "The libraries of the tutorial's %s were not taken over: this program cannot import a search order yet.";

} // namespace

bool StartChosenTutorial(CTutorial &tutorial, CQuondelDoc &document, IHelpService *help)
{
    CFpgaCatalogueSource fpga(document.UserPrompt());
    const TutorialStartServices services{
        document, help, &fpga, [&document](const char *file) { return ImportTutorialSearchOrder(document, file); }};
    return tutorial.Start(services);
}

bool ImportTutorialSearchOrder(CQuondelDoc &document, const char *searchOrderFile)
{
    // Said, not passed over: the project would otherwise lack the tutorial's libraries
    // without a word.
    document.UserPrompt().Message(FormatText(kNoImport, {searchOrderFile}), PromptIcon::Exclamation);
    return false;
}
