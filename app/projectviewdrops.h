#pragma once
// What the project view's library tree takes from a file manager: directories, which become
// libraries of the document as the Library Search Order dialog adds them, and project files,
// which open as Open opens them (the save question first). Anything else gets the "no"
// cursor. The tree is found as the view's item view and watched from outside, so the tree
// keeps its own class.

#include <functional>
#include <string>
#include <vector>

class QWidget;

struct ProjectViewDropActions {
    // Whether a drop may change the document now (no modal window of the program is up).
    std::function<bool()> mayChange;
    std::function<void(const std::vector<std::string> &directories)> addLibraries;
    // The first project file dropped.
    std::function<void(const std::string &project)> openProject;
};

// False when the view holds no item view to take the drops.
bool AcceptProjectViewDrops(QWidget &view, ProjectViewDropActions actions);
