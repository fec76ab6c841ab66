#pragma once
// The Wizard command's sheet (also the Tutorial word's): the project wizard over the
// application's document, run modally with the main window as its parent.

#include <string>

#include "app/idialogrunners.h"

class CQuondelApp;

IDialogRunners::WizardEnd RunWizardSheet(CQuondelApp &app, const std::string &title,
                                         IDialogRunners::WizardStart start, const std::string &tutorial);
