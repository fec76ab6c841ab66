/*
 * Sets up the Library Search Order dialog on the stack, runs it and reports whether it was
 * accepted. The caller can reach the dialog through open while it runs.
 */
#include "app/searchorderrunner.h"

#include "app/cmainframe.h"
#include "app/cquondelapp.h"
#include "libedit/chosenlibrarytype.h"
#include "libedit/csearchorderdlg.h"
#include "project/cquondeldoc.h"

bool RunSearchOrderDialog(CQuondelApp &app, QPointer<QDialog> &open)
{
    CQuondelDoc *document = app.Document();
    if (document == nullptr)
        return false;
    CSearchOrderDlg dialog(*document, app.DirectoryChooser(), app.MainFrame());
    dialog.SetHelpService(app.HelpService());
    dialog.SetSteps(app.Steps());
    const int preset = app.LibraryPreset();
    // A preset outside 0 to count - 1 leaves the dialog's own defaults in place.
    if (preset >= 0 && preset < document->GetNumLibraries()) {
        dialog.m_nInitialSelection = preset;
        dialog.m_strPath = document->GetLibraryPath(preset);
        dialog.m_strAlias = document->GetLibraryAlias(preset);
        dialog.m_nType = DocumentLibraryType(*document, preset);
    }
    open = &dialog;
    return dialog.exec() == QDialog::Accepted;
}
