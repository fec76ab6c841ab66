#pragma once
// The Import and Migrate commands over the application's document: the file chooser of
// each (the migration's only when no project list is given, as at start-up), then the
// import of a search order or the migration of an old project list.

#include <string>

#include "framework/core/iuserprompt.h"

class CQuondelApp;

// True when a search order was imported; false when the chooser was cancelled or the
// file could not be read (after its message).
bool RunSearchOrderImport(CQuondelApp &app);
// projectList "": the list is asked for. True when the list was read; false when the
// chooser was cancelled or the list could not be read (after its message).
bool RunProjectMigration(CQuondelApp &app, const std::string &projectList);

// The choosers' requests.
FileChooserRequest ImportFileRequest();
FileChooserRequest MigrateFileRequest();
