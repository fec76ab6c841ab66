/*
 * Runs the import of a search order and the migration of an old project list against the
 * application's document. Both runners return false at once without a document, ask for a file
 * through the document's own prompt, and pass the path to the project code that does the work.
 */
#include "app/oldprojectrunners.h"

#include "app/cquondelapp.h"
#include "framework/core/iuserprompt.h"
#include "libedit/clibrarysteps.h"
#include "project/cquondeldoc.h"
#include "project/projectmigration.h"
#include "project/searchorderimport.h"
#include "view/cquondelview.h"

FileChooserRequest ImportFileRequest()
{
    FileChooserRequest request;
    request.defaultSuffix = "plotvane.ini";
    request.filter = MessageId{"App", QT_TRANSLATE_NOOP("App", "Plotvane Ini (*.ini)|*.ini|All Files (*.*)|*.*||")};
    return request;
}

FileChooserRequest MigrateFileRequest()
{
    FileChooserRequest request;
    request.title = MessageId{"App", QT_TRANSLATE_NOOP("App", "Migrate pre-Tarnwick Office Project(s)")};
    request.defaultSuffix = "lst";
    request.initialName = "project.lst";
    request.filter = MessageId{"App", QT_TRANSLATE_NOOP("App", "Project File (*.lst)|*.lst|All Files (*.*)|*.*||")};
    return request;
}

bool RunSearchOrderImport(CQuondelApp &app)
{
    CQuondelDoc *document = app.Document();
    if (document == nullptr)
        return false;
    bool imported = false;
    if (const auto chosen = document->UserPrompt().ChooseOpenFile(ImportFileRequest())) {
        // A closure, so that the same import can run inside Record, under a name made from the
        // file, or directly when the application has no steps.
        const auto import = [&] { return ImportSearchOrder(*document, chosen->c_str()); };
        if (CLibrarySteps *steps = app.Steps())
            imported = steps->Record(CLibrarySteps::ImportName(*chosen), import);
        else
            imported = import();
    }
    // Also after Cancel: the tree shows the list as it is now.
    if (CQuondelView *view = app.View())
        view->OnUpdate(*document);
    return imported;
}

bool RunProjectMigration(CQuondelApp &app, const std::string &projectList)
{
    CQuondelDoc *document = app.Document();
    if (document == nullptr)
        return false;
    std::string list = projectList;
    // A list given by the caller skips the chooser, so only an empty argument can end in a cancel.
    if (list.empty()) {
        const auto chosen = document->UserPrompt().ChooseOpenFile(MigrateFileRequest());
        if (!chosen)
            return false;
        list = *chosen;
    }
    return MigrateProjects(*document, list.c_str()).listRead;
}
