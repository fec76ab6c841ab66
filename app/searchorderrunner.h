#pragma once
// The Libraries command's dialog: the Library Search Order dialog over the application's
// document, run modally with the main window as its parent.

#include "app/cquondelapp.h"

CQuondelApp::LibrariesRunner MakeSearchOrderRunner(CQuondelApp &app);
