#pragma once
// The disk tests of many libraries at once (a project's list being shown): each library's
// TestLibraryOnDisk, several side by side, since the tests are file-system look-ups, which
// the system runs in parallel.

#include <string>
#include <vector>

#include "project/librarytype.h"
#include "project/libraryrules.h"

struct LibraryToTest {
    LibraryType type;
    const std::string *path; // not owned; lives until the tests end
};

// The result of each library's test, in the order given. From a few hundred libraries on,
// helper threads share the work with the calling thread; where none can be started, the
// calling thread tests them all.
std::vector<LibraryAbsence> TestLibrariesOnDisk(const std::vector<LibraryToTest> &libraries);
