/*
 * Turns archive.exe's arguments into an ArchiveCommand and carries out an archive without a
 * window. Parsing only records what was asked; RunHeadlessArchive then takes a command whose
 * output is set, loads the project, passes it to WriteProjectArchive and turns the outcome into
 * lines on err and an exit status. The signal handler and the writer share one flag: the handler
 * sets it and the writer polls it.
 */
#include "tools/archive/archivecommand.h"

#include <atomic>
#include <csignal>

#include <quondelversion.h>

#include "tools/archive/archivewriter.h"

namespace {

// Global because a signal handler is given no context. Nothing here sets it back to false, so it
// serves one run per process.
std::atomic<bool> g_interrupted{false};

// Does no more than store to the flag: printing, allocating or cleaning up is not allowed in a
// signal handler, so the writer does the stopping.
extern "C" void OnInterrupt(int)
{
    g_interrupted = true;
}

} // namespace

const char *const kArchiveUsage =
    "Usage: archive.exe [--output FILE [--project KPJ]] [--with-libraries] [--skip-unreadable]\n\n"
    "Archives a Korvalent project: its project file, its primary directory's tree (with\n"
    "plotvane.ini and plotvane.bak) and a manifest of its library search list, into a\n"
    ".tar.gz (or .tgz) or .zip archive chosen by FILE's name.\n\n"
    "  --output FILE     write FILE without a window, one line per stored entry on standard error\n"
    "  --project KPJ     the project file (default: the suite's active project)\n"
    "  --with-libraries  also store the library directories, under libraries/\n"
    "  --skip-unreadable leave out the directories that cannot be read (each is said, listed\n"
    "                    in the manifest and in the last line) instead of failing\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n\n"
    "Without --output the archiver opens its window.\n";

// On false, command may already hold the options that came before the bad one. A repeated option
// takes its last value, and --help does not end the parsing, so an unknown argument after it still
// fails.
bool ParseArchiveCommand(const std::vector<std::string> &args, ArchiveCommand &command, std::string &error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        // Splits at the first '=' only: "--output=a=b.zip" gives "--output" and "a=b.zip". An
        // argument without the leading "--" stays whole.
        if (const size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        // Uses the text after '=' or else consumes the next argument by moving the loop's i. The
        // next argument is taken whatever it looks like, so "--output --project" names a file
        // "--project"; "--output=" is refused as empty.
        const auto takeValue = [&](std::string &into) {
            if (!value) {
                if (i + 1 >= args.size()) {
                    error = "option '" + arg + "' needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (value->empty()) {
                error = "option '" + arg + "' needs a value";
                return false;
            }
            into = *value;
            return true;
        };
        // The switches ask for no value, so that "--help=yes" falls through to the unknown
        // argument below.
        if ((arg == "-h" || arg == "--help") && !value) {
            command.help = true;
        } else if (arg == "--version" && !value) {
            command.version = true;
        } else if (arg == "--output") {
            std::string output;
            if (!takeValue(output))
                return false;
            command.output = output;
        } else if (arg == "--project") {
            if (!takeValue(command.project))
                return false;
        } else if (arg == "--with-libraries" && !value) {
            command.withLibraries = true;
        } else if (arg == "--skip-unreadable" && !value) {
            command.skipUnreadable = true;
        } else {
            // Names args[i], not arg, because arg may have lost its "=value" part.
            error = "unknown argument '" + args[i] + "'";
            return false;
        }
    }
    return true;
}

std::string ArchiveVersionText()
{
    return std::string("archive.exe ") + QUONDEL_VERSION + " (commit " + QUONDEL_COMMIT + ")\n";
}

// command.output must be set: it is dereferenced below without a test.
int RunHeadlessArchive(const ArchiveCommand &command, std::FILE *err)
{
    ArchiveProject project;
    std::string error;
    if (!LoadArchiveProject(command.project, project, error)) {
        std::fprintf(err, "archive.exe: error: %s\n", error.c_str());
        return 1;
    }
    // Interrupted, it stops as Cancel does: nothing is left behind.
    struct sigaction action {};
    // Installed after loading, so a signal before this point still has its earlier effect.
    // SA_RESTART is not set: a read that a signal breaks off returns EINTR, and the writer looks
    // at the flag before it reads again.
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);

    ArchiveOptions options;
    options.output = *command.output;
    options.withLibraries = command.withLibraries;
    options.skipUnreadableDirectories = command.skipUnreadable;
    ArchiveReport report;
    // Entries are numbered from 1, so 0 stands for nothing printed yet.
    size_t printed = 0;
    const ArchiveResult result = WriteProjectArchive(
        project, options,
        // One line as each entry starts (the writer reports its blocks too).
        [err, &printed](const ArchiveProgress &progress) {
            // A 600 KB file read in 256 KB blocks is reported four times under one index, once at
            // its start and once per block; only the first call prints.
            if (progress.index == printed)
                return;
            printed = progress.index;
            std::fprintf(err, "archive.exe: [%zu/%zu] %s\n", progress.index, progress.total, progress.name.c_str());
        },
        [err](const std::string &note) { std::fprintf(err, "archive.exe: %s\n", note.c_str()); }, &g_interrupted,
        error, &report);
    switch (result) {
    case ArchiveResult::Written:
        if (report.skipped.empty()) {
            std::fprintf(err, "archive.exe: wrote %s\n", options.output.c_str());
        } else {
            std::string list;
            for (const UnreadableDirectory &left : report.skipped)
                list += (list.empty() ? "" : ", ") + left.path;
            std::fprintf(err, "archive.exe: wrote %s without %zu unreadable director%s: %s\n", options.output.c_str(),
                         report.skipped.size(), report.skipped.size() == 1 ? "y" : "ies", list.c_str());
        }
        // Directories left out on request do not change the exit status.
        return 0;
    case ArchiveResult::Cancelled:
        std::fprintf(err, "archive.exe: interrupted; no archive was written\n");
        return 1;
    // Leaves the switch for the error line below, which also gives the reason.
    case ArchiveResult::Failed:
        break;
    }
    std::fprintf(err, "archive.exe: error: %s; no archive was written\n", error.c_str());
    return 1;
}
