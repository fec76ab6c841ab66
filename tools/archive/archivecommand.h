#pragma once
// archive.exe's command line: with --output it archives without a window and prints one
// line per stored entry to standard error; without it, it opens its window (which needs a
// display). Exit status 0 written, 1 failed or cancelled, 2 wrong usage.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct ArchiveCommand {
    std::optional<std::string> output;
    std::string project; // empty: the suite's active project
    bool withLibraries = false;
    bool skipUnreadable = false;
    bool help = false;
    bool version = false;
};

// false with the reason in error for a command line it does not understand.
bool ParseArchiveCommand(const std::vector<std::string> &args, ArchiveCommand &command, std::string &error);

// Archives without a window; the exit status.
int RunHeadlessArchive(const ArchiveCommand &command, std::FILE *err);

extern const char *const kArchiveUsage;

// What --version prints: the program, its version and the commit it was built from.
std::string ArchiveVersionText();
