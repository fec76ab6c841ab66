#pragma once
// The runtime library's own messages (its fatal ends, the error log's warnings) appear in the
// running program as message boxes with the error icon. Without this the library writes
// them to standard error, as command-line tools and tests want.

void InstallLibraryMessageBoxes();
