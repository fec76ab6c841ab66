// The access-type codes as the schematic editor numbers them.

#include "project/cplotvanelibrary.h"
#include "project/ieditorlink.h"

// The editor's type for a library offered with AddLib.
int EditorTypeForAdd(int type)
{
    if (type == LibWriteable)
        return 1;
    if (type == LibMegafile)
        return 3;
    return 2;
}

// The editor's type for a library sent with PushToEditor.
int EditorTypeForPush(int type)
{
    if (type == LibReadonly)
        return 2;
    if (type == LibMegafile)
        return 3;
    return 1;
}

// The document's type for one of the editor's.
int TypeFromEditor(int editorType)
{
    switch (editorType) {
    case 0: return LibPrimary;
    case 1: return LibWriteable;
    case 2: return LibReadonly;
    case 3: return LibMegafile;
    default: return editorType;
    }
}
