#include "app/searchorderrunner.h"

#include "app/cmainframe.h"
#include "libedit/csearchorderdlg.h"

CQuondelApp::LibrariesRunner MakeSearchOrderRunner(CQuondelApp &app)
{
    return [&app](QPointer<QDialog> &open) {
        CQuondelDoc *document = app.Document();
        if (document == nullptr)
            return false;
        CSearchOrderDlg dialog(*document, app.DirectoryChooser(), app.MainFrame());
        open = &dialog;
        return dialog.exec() == QDialog::Accepted;
    };
}
