#pragma once
// The Import and Migrate commands over the application's document: the file chooser of
// each (the migration's only when no project list is given, as at start-up), then the
// import of a search order or the migration of an old project list.

#include <string>

#include "framework/core/iuserprompt.h"

class CQuondelApp;

void RunSearchOrderImport(CQuondelApp &app);
// projectList "": the list is asked for.
void RunProjectMigration(CQuondelApp &app, const std::string &projectList);

// The choosers' requests.
FileChooserRequest ImportFileRequest();
FileChooserRequest MigrateFileRequest();
