#pragma once
// The link to a running schematic editor as the document uses it. The application owns
// it; the document reaches it through IQuondelHost::EditorLink(), which answers none while
// no editor is linked. An editor call that fails (automation error) drops the link and
// answers std::nullopt; the document then goes on as if the editor had agreed.

#include <optional>
#include <string>
#include <vector>

#include "project/librarytype.h"

// The editor numbers access types its own way. Its interface carries them as plain
// integers, and an editor may answer any code.
enum EditorAccessCode : int {
    kEditorPrimary = 0,
    kEditorWriteable = 1,
    kEditorReadonly = 2,
    kEditorMegafile = 3
};

struct EditorLibrary {
    std::string path;
    std::string alias;
    int type = kEditorPrimary; // the editor's own code
};

// The document's type for one of the editor's codes; other codes unchanged.
LibraryType TypeFromEditor(int editorType);
// The editor's code for a library offered on its own (AddLib): a Primary entry goes as
// read-only.
int EditorTypeForAdd(LibraryType type);
// The editor's code for a library sent with the whole project (PushToEditor): a Primary
// entry goes as writeable.
int EditorTypeForPush(LibraryType type);

class IEditorLink {
public:
    virtual ~IEditorLink() = default;

    // True while the editor answers; a dead editor drops the link.
    virtual bool IsEditorAlive() = 0;
    virtual bool EditorHasOpenWindows() = 0;

    // Editor positions count from 1; position 0 is the primary directory.
    virtual std::optional<bool> CanRemoveLibrary(int position) = 0;
    virtual std::optional<bool> AddLibrary(const std::string &path, const std::string &alias,
                                           int editorType, int position) = 0;
    virtual std::optional<bool> RemoveLibrary(int position) = 0;
    virtual std::optional<bool> NewProject() = 0;
    virtual void SetProjectPath(const std::string &path) = 0;
    virtual std::optional<std::vector<EditorLibrary>> SearchList() = 0;
};
