#pragma once
// What the project document needs of the program around it: whether the main window
// exists, how the program started, the office library and, once an editor is linked, the
// editor link. The application implements it; tests and the
// command-line tool supply their own.

class CTarnwickOffice;
class IEditorLink;

class IQuondelHost {
public:
    virtual ~IQuondelHost() = default;

    // The main window exists (false while the program starts, and in tools without one).
    virtual bool HasMainWindow() const = 0;
    // The program started without an active project.
    virtual bool NoActiveProject() const = 0;
    // The office library; none where there is no suite record to keep.
    virtual CTarnwickOffice *Office() = 0;
    // The link to a running schematic editor, or none.
    virtual IEditorLink *EditorLink() { return nullptr; }
    // Links a schematic editor that runs now but is not linked yet (which may take the
    // editor's project into the document); true while one is linked.
    virtual bool ConnectEditor() { return EditorLink() != nullptr; }
};
