/*
 * Applies the editing rules to a search order held in memory. A change is checked against the
 * refusal switches and the valid positions first, and a refused call returns false with nothing
 * altered.
 */
#include "editorstate.h"

bool EditorState::AddLibrary(const QString &path, const QString &alias, int type, int position)
{
    if (switches.refuseAdd || type < 0 || type > 3)
        return false;
    if (position == 0) {
        if (type != 0)
            return false;
        primaryDirectory = path;
        return true;
    }
    const SimLibrary library{path, alias, type};
    if (position == -1) {
        libraries.append(library);
        return true;
    }
    // With two libraries the positions 1, 2 and 3 pass; 3 inserts at index 2, the end of the list.
    if (position < 1 || position > libraries.size() + 1)
        return false;
    libraries.insert(position - 1, library);
    return true;
}

bool EditorState::CanRemoveLibrary(int position) const
{
    return !switches.refuseRemove && position >= 1 && position <= libraries.size();
}

bool EditorState::RemoveLibrary(int position)
{
    if (!CanRemoveLibrary(position))
        return false;
    libraries.removeAt(position - 1);
    return true;
}

bool EditorState::NewProject()
{
    if (switches.refuseNewProject)
        return false;
    projectPath.clear();
    primaryDirectory.clear();
    libraries.clear();
    return true;
}

QString EditorState::Dump() const
{
    QString text = QStringLiteral("project\t%1\nprimary\t%2\nwindows\t%3\n")
                       .arg(projectPath, primaryDirectory)
                       .arg(windows);
    // The number is filled in first and the two strings together in one call, so a % sequence
    // inside a path or alias is not taken for a placeholder.
    for (const SimLibrary &library : libraries)
        text += QStringLiteral("library\t%1\t%2\t%3\n").arg(library.type).arg(library.path, library.alias);
    return text;
}
