#pragma once
// Making a project the suite's active project: plotvane.ini in its primary directory is
// rewritten and the office library records the project file and primary directory.

class IQuondelHost;

// Acts on the host's active document; does nothing without a main window or document.
// Reports "Unable to set active project" when the office library refuses.
void MakeActiveProject(IQuondelHost &host, const char *projectFile);
