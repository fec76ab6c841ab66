#pragma once
// Making a project the suite's active project: plotvane.ini in its primary directory is
// rewritten and the office library records the project file and primary directory.

class IQuondelHost;

// Acts on the host's active document; does nothing (false) without a main window or
// document. plotvane.ini is written first and the project recorded only when that
// succeeded; "Unable to set active project" when the office library refuses. True when
// the project is the active project now.
bool MakeActiveProject(IQuondelHost &host, const char *projectFile);
