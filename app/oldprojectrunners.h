#pragma once
// The Import and Migrate commands over the application's document: the file chooser of
// each (the migration's only when no project list is given, as at start-up), then the
// import of a search order or the migration of an old project list.

#include "app/cquondelapp.h"
#include "framework/core/iuserprompt.h"

CQuondelApp::ImportRunner MakeImportRunner(CQuondelApp &app);
CQuondelApp::MigrateRunner MakeMigrateRunner(CQuondelApp &app);

// The choosers' requests.
FileChooserRequest ImportFileRequest();
FileChooserRequest MigrateFileRequest();
