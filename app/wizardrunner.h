#pragma once
// The Wizard command's sheet (also the Tutorial word's): the project wizard over the
// application's document, run modally with the main window as its parent.

#include "app/cquondelapp.h"

CQuondelApp::WizardRunner MakeWizardRunner(CQuondelApp &app);
