/*
 * Gathers the services a tutorial needs and hands them to its Start, whose result it returns.
 */
#include "wizard/tutorialstart.h"

#include "libedit/fpgalibrarysource.h"
#include "project/cquondeldoc.h"
#include "project/searchorderimport.h"
#include "tutorial/ctutorial.h"

bool StartChosenTutorial(CTutorial &tutorial, CQuondelDoc &document, IHelpService *help)
{
    // The source and the services live only until Start returns.
    CFpgaCatalogueSource fpga(document.UserPrompt());
    const TutorialStartServices services{
        document, help, &fpga, [&document](const char *file) { return ImportSearchOrder(document, file); }};
    return tutorial.Start(services);
}
