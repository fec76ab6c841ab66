#pragma once
// What the stand-in editor keeps: its project path, its primary directory (position 0 of
// its search order) and its libraries (positions 1..n), with the rules of its library
// members. No bus code here.

#include <QList>
#include <QString>

struct SimLibrary {
    QString path;
    QString alias;
    int type = 1; // the editor's code: 0 primary, 1 writeable, 2 read-only, 3 megafile
};

struct EditorSwitches {
    bool refuseRemove = false;
    bool refuseAdd = false;
    bool refuseNewProject = false;
};

class EditorState {
public:
    EditorSwitches switches;
    QString projectPath;
    QString primaryDirectory;
    QList<SimLibrary> libraries;
    int windows = 0;

    // Position 0 (with type 0) makes path the primary directory; -1 appends; n >= 1 makes
    // it the n-th library (n up to count + 1). Any other position or a type outside 0..3
    // is refused, as is everything under refuseAdd.
    bool AddLibrary(const QString &path, const QString &alias, int type, int position);
    // Positions 1..count; the primary directory (0) cannot be removed.
    bool CanRemoveLibrary(int position) const;
    bool RemoveLibrary(int position);
    // Drops the project path, the primary directory and every library.
    bool NewProject();

    // One line per entry, for people and tests:
    //   project\t<path>
    //   primary\t<directory>
    //   windows\t<count>
    //   library\t<type>\t<path>\t<alias>      (in search order, position 1 first)
    QString Dump() const;
};
