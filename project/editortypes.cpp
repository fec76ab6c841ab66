// The access types as the schematic editor numbers them.

#include "project/ieditorlink.h"

// Translates access types between the document's numbering and the editor's by name, since the
// numbers differ: read-only is 0 in a project file but 2 in the editor.
int EditorTypeForAdd(LibraryType type)
{
    switch (type) {
    case LibWriteable: return kEditorWriteable;
    case LibMegafile: return kEditorMegafile;
    default: return kEditorReadonly;
    }
}

int EditorTypeForPush(LibraryType type)
{
    // Unknown codes also reach the default, so they go as writeable here but as read-only in
    // EditorTypeForAdd.
    switch (type) {
    case LibReadonly: return kEditorReadonly;
    case LibMegafile: return kEditorMegafile;
    default: return kEditorWriteable;
    }
}

LibraryType TypeFromEditor(int editorType)
{
    // The result may match no enumerator: an editor code of 7 comes back as 7.
    switch (editorType) {
    case kEditorPrimary: return LibPrimary;
    case kEditorWriteable: return LibWriteable;
    case kEditorReadonly: return LibReadonly;
    case kEditorMegafile: return LibMegafile;
    default: return static_cast<LibraryType>(editorType);
    }
}
