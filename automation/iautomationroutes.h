#pragma once
// What the document's automation service needs of the program around it beyond the
// document: the main window's commands and the windows a member opens. The application
// automation server implements it; tests supply their own.

#include <memory>

class ResolutionIndex;
struct KpjProject;

class IAutomationRoutes {
public:
    virtual ~IAutomationRoutes() = default;

    // The windows automation members open.
    enum class Window { Libraries, Wizard, Tutorial };

    // Posts the command (framework/core/commandids.h) to the main window (it runs once the event loop does) and brings
    // the window to the foreground. Called only while the main window exists.
    virtual void PostCommand(int commandId) = 0;
    // Links to a running editor when it can, then asks it for open windows.
    virtual bool EditorHasOpenWindows() = 0;
    // Whether the program can run the window at all (its host set a runner for it).
    virtual bool HasWindow(Window window) const = 0;
    // Runs the library search-order dialog modally (or brings the open one forward).
    virtual void RunLibrariesDialog() = 0;
    // Runs the project wizard modally; true when it ended with Finish.
    virtual bool RunWizardDialog() = 0;
    // Runs the tutorial wizard modally.
    virtual void RunTutorialWizard(const char *name) = 0;

    // A modal window of the program is up (it works on the document or a copy of it).
    virtual bool ModalWindowOpen() const { return false; }
    // Someone is at the main window to answer the save question.
    virtual bool PersonAtWindow() const { return false; }
    // Asks the person at the window whether to save the unsaved changes; true when the
    // document may be replaced (saved, or answered No).
    virtual bool AskToSaveChanges() { return false; }
    // The window's resolution index when it is current for this project (it then answers
    // as a fresh build would); none: the member builds its own.
    virtual std::shared_ptr<const ResolutionIndex> CurrentResolution(const KpjProject &) const { return nullptr; }
};
