#pragma once
// Start of the tutorial chosen on the wizard's tutorial pages, with the program's services:
// the help viewer, the FPGA vendor catalogue (its reading troubles told to the user) and
// the import of the search order (plotvane.ini) a tutorial's directory may hold.

class CQuondelDoc;
class CTutorial;
class IHelpService;

// The tutorial's Start over document; false as Start gives it.
bool StartChosenTutorial(CTutorial &tutorial, CQuondelDoc &document, IHelpService *help);
