/*
 * Runs one quondelctl command given on the command line and returns its exit status. RunQuondelctl
 * finds the command's row in kCommands, sorts the remaining arguments into an Invocation by that
 * row's option table, checks their number and calls the row's runner. A runner turns its arguments
 * into absolute paths and numbers first, so wrong usage ends before a project is touched. Commands
 * that edit a single project file go through EditProject, which locks the file, opens or starts
 * the document in a Session, applies the runner's edit and saves. Error messages go to err,
 * results to out.
 */
#include "tools/quondelctl/commands.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <kvlib/kvresult.h>
#include <quondelversion.h>

#include "framework/core/documentfile.h"
#include "framework/core/filelock.h"
#include "framework/core/filepaths.h"
#include "framework/core/settingsstore.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "project/libraryrules.h"
#include "project/projectmessages.h"
#include "project/projectmigration.h"
#include "project/searchorderimport.h"
#include "suite/ctarnwickoffice.h"
#include "tools/quondelctl/checkcommand.h"
#include "tools/quondelctl/ctlhost.h"
#include "tools/quondelctl/diffcommand.h"
#include "tools/quondelctl/ctlprompt.h"
#include "tools/quondelctl/resolvecommands.h"
#include "tools/quondelctl/json.h"
#include "tools/quondelctl/relocatecommand.h"

namespace {

constexpr const char *kTool = "quondelctl";

// A row of a command's option table.
struct OptionRow {
    const char *name; // without the leading "--"
    const char *value; // the value's name in help texts, or null for a switch
    const char *help;
    // Rows set these two flags by position: a lone true after the help text makes an option
    // repeatable, as for --only, and false, true makes it required, as for --from and --to.
    bool repeatable = false; // may be given more than once (every value is kept)
    bool required = false;   // must be given (shown without brackets)
};

// Declared ahead because the types refer to each other: a CommandRow holds a Runner, a Runner
// takes an Invocation, and an Invocation refers to its CommandRow.
struct Invocation;
using Runner = int (*)(Invocation &);

// A row of the command table (kCommands).
struct CommandRow {
    const char *name;
    // Names for the help texts and, by their number, the exact count of arguments the command
    // takes. RunQuondelctl refuses fewer or more, so a runner may index args up to this count
    // without a check of its own. A name added here and the runner's use of args belong together.
    std::vector<const char *> positionals;
    // An option that is not in this table is refused as unknown before the runner starts, so Has()
    // is false for it in that command.
    std::vector<OptionRow> options;
    const char *summary;
    const char *details;
    Runner run;
};

// One parsed command line, filled by RunQuondelctl and handed to the runner. Option names are kept
// without their leading dashes.
struct Invocation {
    const CommandRow &command;
    std::vector<std::string> args;
    // A switch is stored with an empty value, so its presence is what counts. Of an option given
    // several times this map holds the last value.
    std::map<std::string, std::string> options;
    std::map<std::string, std::vector<std::string>> repeated; // every value of a repeatable option
    std::FILE *out;
    std::FILE *err;

    std::string Prefix() const { return std::string(kTool) + " " + command.name; }
    bool Has(const char *name) const { return options.count(name) != 0; }
    // Gives an empty string both for an option that is absent and for one given an empty value, as
    // with --alias=. Where the two must differ, as for --kind, the runner asks Has() as well.
    std::string Option(const char *name) const
    {
        const auto found = options.find(name);
        return found != options.end() ? found->second : std::string();
    }
    // Only prints; the caller still has to return the exit status.
    void Fail(const std::string &text) const
    {
        std::fprintf(err, "%s: error: %s\n", Prefix().c_str(), text.c_str());
    }
};

// Shared by the rows of commands that save or activate a project. Session asks for it by name
// whatever the command is, and gets false where the row does not list it, as for show and migrate.
const OptionRow kCreatePrimary{"create-primary", nullptr,
                                "create the primary directory when it does not exist (otherwise "
                                "the project is saved without it)"};

// Builds the usage line from the row, so help texts and usage errors follow the table. For
// relocate it gives "quondelctl relocate FILE --from OLD --to NEW [--dry-run] [--create-primary]";
// a repeatable option ends in dots, as in "[--only DIR]...".
std::string Synopsis(const CommandRow &command)
{
    std::string text = std::string(kTool) + " " + command.name;
    for (const char *positional : command.positionals)
        text += std::string(" ") + positional;
    for (const OptionRow &option : command.options) {
        text += std::string(option.required ? " --" : " [--") + option.name;
        if (option.value != nullptr)
            text += std::string(" ") + option.value;
        if (!option.required)
            text += option.repeatable ? "]..." : "]";
    }
    return text;
}

void PrintCommandHelp(const CommandRow &command, std::FILE *out)
{
    std::fprintf(out, "Usage: %s\n\n%s\n", Synopsis(command).c_str(), command.summary);
    if (command.details != nullptr && command.details[0] != '\0')
        std::fprintf(out, "\n%s\n", command.details);
    std::fprintf(out, "\nOptions:\n");
    for (const OptionRow &option : command.options) {
        std::string head = std::string("--") + option.name;
        if (option.value != nullptr)
            head += std::string(" ") + option.value;
        // The column is 18 wide, which --allow-other-type fills exactly. A longer head is not cut,
        // but pushes its help text to the right.
        std::fprintf(out, "  %-18s %s\n", head.c_str(), option.help);
    }
    // Added by hand, because RunQuondelctl handles help itself and no option table lists it.
    std::fprintf(out, "  %-18s %s\n", "-h, --help", "show this help and exit");
}

// Returns kExitUsage so that a caller can report and leave in one statement. A null command means
// that none was recognised yet; the hint then points to the tool's own help instead of a
// command's.
int UsageError(const CommandRow *command, const std::string &text, std::FILE *err)
{
    if (command == nullptr) {
        std::fprintf(err, "%s: %s\nTry '%s --help' for more information.\n", kTool, text.c_str(), kTool);
    } else {
        std::fprintf(err, "%s %s: %s\nUsage: %s\nTry '%s %s --help' for more information.\n", kTool,
                     command->name, text.c_str(), Synopsis(*command).c_str(), kTool, command->name);
    }
    return kExitUsage;
}

// "-1" is a number, not an option.
bool LooksLikeOption(const std::string &arg)
{
    // A lone "-" and an empty argument are positional too. Since -1 counts as a number, "move FILE
    // 0 -1" needs no "--" before its last argument.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

// Takes the whole text or nothing: "12" gives 12 and "-1" gives -1, while "12x", an empty text, a
// leading "+" or blank and a number too large for int give no value.
std::optional<int> ParseInt(const std::string &text)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so "12x" is
    // caught only by comparing the end pointer.
    if (text.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

// Relative to the current directory, "." and ".." resolved lexically; a trailing '/' is
// dropped except from "/" itself. Bytes are kept otherwise (no trimming). A path over
// kvPathMax characters is refused unless unlimited (the primary directory, which the
// document and its file hold at any length).
std::optional<std::string> MakeAbsolute(const std::string &path, std::string &error, bool unlimited = false)
{
    if (path.empty()) {
        error = "an empty path is not allowed";
        return std::nullopt;
    }
    std::string absolute = AbsoluteFileName(path);
    // A path left relative would mean another place as soon as the project is read from a
    // different directory, so it is refused.
    if (absolute.front() != '/') {
        error = "cannot make " + path + " absolute: the current directory is not available";
        return std::nullopt;
    }
    // "/a/b//" becomes "/a/b", and "/" stops the loop at size 1. The length is measured after
    // this, so trailing slashes do not count towards the limit.
    while (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    if (!unlimited && absolute.size() > static_cast<size_t>(kvPathMax)) {
        error = "the path " + absolute + " is longer than " + std::to_string(kvPathMax) + " characters";
        return std::nullopt;
    }
    return absolute;
}

// The blanks the document trims from a primary directory before it saves it.
constexpr const char *kBlanks = " \t\n\v\f\r";

// A primary directory as the document takes it: trimmed first, then made absolute, so that
// "  /x  " is /x and not a directory named "  /x" below the current one.
std::optional<std::string> PrimaryDirectory(const std::string &dir, std::string &error)
{
    // For "  /x  " first is 2 and the last non-blank is at 3, so two characters are kept. A text
    // of blanks alone has no first position and is made empty without substr, which would throw
    // for npos.
    const size_t first = dir.find_first_not_of(kBlanks);
    const std::string trimmed =
        first == std::string::npos ? std::string() : dir.substr(first, dir.find_last_not_of(kBlanks) - first + 1);
    // Catches only a text that held blanks. One that was empty from the start passes on and gets
    // the message of MakeAbsolute.
    if (trimmed.empty() && !dir.empty()) {
        error = "a blank primary directory is not allowed";
        return std::nullopt;
    }
    return MakeAbsolute(trimmed, error, true);
}

// The tool's view of one project document: the prompt, the host and the document.
struct Session {
    Session(const Invocation &invocation, const std::string &file)
        : m_prompt(invocation.Prefix(), invocation.Has("create-primary"), invocation.err),
          m_document(m_prompt, m_host)
    {
        // Only show reports whether libraries are present (it turns the tests back on).
        m_document.SetTestLibrariesWhenRead(false);
        // The context is built when the prompt asks for it, so it shows the primary directory of
        // that moment and not the one at construction. The function captures this, so a Session
        // has to stay where it was created and must not be copied or moved.
        m_prompt.SetContext([this, file] {
            return "project " + file + ", primary directory " + m_document.GetPrimaryDirectory();
        });
    }
    // The order of these members matters: the document is constructed with the prompt and the
    // host, so both stand before it and are destroyed after it.
    CCtlPrompt m_prompt;
    CCtlHost m_host;
    CQuondelDoc m_document;
};

// The positional argument at index made absolute; a usage error is reported on failure.
std::optional<std::string> PathArgument(Invocation &invocation, size_t index)
{
    std::string error;
    auto path = MakeAbsolute(invocation.args[index], error);
    // The message is printed here, so a caller that gets nothing back only returns kExitUsage.
    if (!path)
        UsageError(&invocation.command, error, invocation.err);
    return path;
}

// The parameter what names the argument in the message, for example "--at must be a whole number,
// not 'x'". As with PathArgument, the caller returns kExitUsage when nothing comes back.
std::optional<int> IntArgument(Invocation &invocation, const std::string &text, const char *what)
{
    auto value = ParseInt(text);
    if (!value)
        UsageError(&invocation.command, std::string(what) + " must be a whole number, not '" + text + "'",
                   invocation.err);
    return value;
}

// The project file's lock, waited for as long as the settings allow (a program that holds
// it and never lets go must not hold this command for ever); none after saying why.
std::optional<CFileLock> LockProject(const Invocation &invocation, const std::string &file)
{
    CFileLock lock(file, LockWait{ProjectLockTimeout(), {}});
    if (lock.TimedOut()) {
        invocation.Fail("cannot change " + file + ": " + kDocumentLockedReason);
        return std::nullopt;
    }
    return lock;
}

// Both conditions count: a save that returns true is still a refusal when the prompt reports
// Failed().
int Save(Session &session, const std::string &file)
{
    return session.m_document.OnSaveDocument(file.c_str()) && !session.m_prompt.Failed() ? kExitOk : kExitRefused;
}

// Judged like Save. Callers test the result as a truth value and pass a non-zero status on
// unchanged, which relies on kExitOk being 0.
int Open(Session &session, const std::string &file)
{
    return session.m_document.OpenDocumentFile(file.c_str()) && !session.m_prompt.Failed() ? kExitOk : kExitRefused;
}

// Changes the document of a session: kExitOk to have it saved, or the status the command
// ends with, having said why.
using ProjectEdit = std::function<int(Session &)>;

// Which document an edit starts from: the project file as it is, or a new project (the
// file is then replaced).
enum class EditStart { OpenFile, NewProject };

// Reads, changes and writes back the project file under its lock, so that two commands at
// once never lose an edit. The status of the first step that fails, or of the save.
int EditProject(const Invocation &invocation, const std::string &file, EditStart start, const ProjectEdit &edit)
{
    // Kept in a local so that it spans reading, editing and saving. It is declared before the
    // session and is therefore destroyed after it.
    const auto lock = LockProject(invocation, file);
    if (!lock)
        return kExitRefused;
    if (start == EditStart::NewProject) {
        // Looked up under the lock, so that of two "new" commands for one file the second sees
        // what the first has saved. symlink_status does not follow a link, so a dangling link
        // counts as existing; a status that cannot be read is not not_found either and needs
        // --force as well.
        std::error_code ec;
        if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found
            && !invocation.Has("force")) {
            invocation.Fail(file + " already exists (--force replaces it)");
            return kExitRefused;
        }
    }
    Session session(invocation, file);
    // A new project skips this step: even with --force the old contents of the file are not read
    // here, and the edit starts from the document as constructed.
    if (start == EditStart::OpenFile) {
        if (const int status = Open(session, file))
            return status;
    }
    // Any non-zero status leaves before the save, so a refused edit does not reach the file.
    // RunRelocate makes use of this with a status of its own.
    if (const int status = edit(session))
        return status;
    return Save(session, file);
}

int RunNew(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    // Stays unset without --primary. The edit then leaves the directory that a new document starts
    // with, which the help text gives as the current one.
    std::optional<std::string> primary;
    if (invocation.Has("primary")) {
        std::string error;
        primary = PrimaryDirectory(invocation.Option("primary"), error);
        if (!primary)
            return UsageError(&invocation.command, error, invocation.err);
    }
    return EditProject(invocation, *file, EditStart::NewProject, [&](Session &session) {
        if (primary)
            session.m_document.SetPrimaryDirectory(primary->c_str());
        return kExitOk;
    });
}

// Falls back to the number when the type has no letter, so the column is not left empty. The JSON
// form gives letter and number side by side instead.
std::string TypeText(const CPlotvaneLibrary &entry)
{
    const char *letter = entry.GetTypeLetter();
    return letter[0] != '\0' ? letter : std::to_string(entry.GetType());
}

// Reads and prints without taking the project's lock, since nothing is written back. There are
// three forms: JSON, text with index and presence, and the content-only text for comparisons.
int RunShow(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    // As a text converter, only what the file holds: no file name (which differs between
    // the sides of a comparison) and no test on disk (which tells of now, not of the file).
    const bool contentOnly = invocation.Has("textconv");
    // The JSON form carries the file name, the index and the presence, which are just what
    // --textconv leaves out.
    if (contentOnly && invocation.Has("json"))
        return UsageError(&invocation.command, "--json and --textconv exclude each other", invocation.err);
    Session session(invocation, *file);
    // Tested as they are read, relative to the directory the command was started in.
    session.m_document.SetTestLibrariesWhenRead(!contentOnly);
    // SetTestLibrariesWhenRead has to come before this call: the entries are tested during the
    // read, and a later switch would come too late for IsMissing().
    if (const int status = Open(session, *file))
        return status;
    const CQuondelDoc &doc = session.m_document;
    const auto &entries = doc.GetLibraries().Entries();
    std::FILE *out = invocation.out;
    // The two options exclude each other, so contentOnly is false in this branch and "present"
    // rests on a test made during the read.
    if (invocation.Has("json")) {
        std::fprintf(out, "{\n  \"projectFile\": %s,\n  \"primaryDirectory\": %s,\n  \"libraries\": [",
                     JsonString(*file).c_str(), JsonString(doc.GetPrimaryDirectory()).c_str());
        for (size_t i = 0; i < entries.size(); ++i) {
            const CPlotvaneLibrary &entry = *entries[i];
            std::fprintf(out,
                         "%s\n    {\"index\": %zu, \"type\": %s, \"typeCode\": %d, \"path\": %s, "
                         "\"alias\": %s, \"present\": %s}",
                         i == 0 ? "" : ",", i, JsonString(entry.GetTypeLetter()).c_str(), entry.GetType(),
                         JsonString(entry.GetPath()).c_str(), JsonString(entry.GetAlias()).c_str(),
                         entry.IsMissing() ? "false" : "true");
        }
        std::fprintf(out, "%s]\n}\n", entries.empty() ? "" : "\n  ");
        return kExitOk;
    }
    if (!contentOnly)
        std::fprintf(out, "Project file: %s\n", file->c_str());
    std::fprintf(out, "Primary directory: %s\n", doc.GetPrimaryDirectory().c_str());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CPlotvaneLibrary &entry = *entries[i];
        // Without the index as well, so that a library inserted changes one line only.
        if (contentOnly)
            std::fprintf(out, "%s\t%s\t%s\n", TypeText(entry).c_str(), entry.GetPath().c_str(),
                         entry.GetAlias().c_str());
        else
            std::fprintf(out, "%zu\t%s\t%s\t%s\t%s\n", i, TypeText(entry).c_str(), entry.GetPath().c_str(),
                         entry.GetAlias().c_str(), entry.IsMissing() ? "missing" : "present");
    }
    return kExitOk;
}

// With 3 libraries this gives "valid: 0 to 2". An empty project is worded apart, since 0 to -1 is
// no range.
std::string RangeText(int count)
{
    return count == 0 ? "the project has no libraries" : "valid: 0 to " + std::to_string(count - 1);
}

// The rules of the Library Search Order dialog, with its messages; its question about
// another type is answered by --allow-other-type.
int AddLibrary(const Invocation &invocation, Session &session, const std::string &file, const std::string &path,
               const std::string &alias, LibraryType type, int position)
{
    const auto &entries = session.m_document.GetLibraries().Entries();
    // The entries are shown to the rules one at a time through a function by index, so
    // JudgeNewLibrary needs neither the document nor a copy of the list.
    const LibraryEntryVerdict verdict = JudgeNewLibrary(
        entries.size(),
        [&entries](size_t i) {
            const CPlotvaneLibrary &entry = *entries[i];
            return LibraryEntryView{entry.GetPath(), entry.GetAlias(), static_cast<int>(entry.GetType())};
        },
        path, alias, type);
    // No option overrides this verdict, unlike the duplicate with another type below.
    if (verdict.kind == LibraryEntryVerdict::Refused) {
        invocation.Fail("cannot add " + path + " to " + file + ": " + verdict.message->text);
        return kExitRefused;
    }
    if (verdict.kind == LibraryEntryVerdict::DuplicateOtherType && !invocation.Has("allow-other-type")) {
        invocation.Fail("cannot add " + path + " to " + file + ": " + kDuplicateOtherTypeNote
                        + " (--allow-other-type adds it all the same)");
        return kExitRefused;
    }
    const int count = session.m_document.GetNumLibraries();
    // The alias handed to the document is the one from the verdict, not the one typed; the help
    // text promises it trimmed and without brackets.
    if (!session.m_document.AddLib(path.c_str(), verdict.alias.c_str(), type, position)) {
        // AddLib gives no reason, so the cause is worked out afterwards, the position first. With
        // 3 libraries 0 to 3 are valid, and 3 is the same place as -1; inserting allows one
        // position more than removing does.
        if (position < -1 || position > count)
            invocation.Fail("cannot add " + path + " to " + file + ": position " + std::to_string(position)
                            + " is out of range (0 to " + std::to_string(count) + ", or -1 to append)");
        else if (!CPlotvaneLibrary::IsCleanText(path) || !CPlotvaneLibrary::IsCleanText(alias))
            invocation.Fail("cannot add " + path + " to " + file
                            + ": a path or alias with a line break or another control character is not allowed");
        else
            invocation.Fail("cannot add " + path + " to " + file);
        return kExitRefused;
    }
    return kExitOk;
}

int RunAdd(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    // The second path is looked at only when the first is good, so one usage error is printed and
    // not two. Other runners with two arguments do the same.
    const auto path = file ? PathArgument(invocation, 1) : std::nullopt;
    if (!file || !path)
        return kExitUsage;
    LibraryType type = LibReadonly;
    if (invocation.Has("type")) {
        // A negative code means an unknown letter. It has to be caught before the cast below,
        // which would turn it into a LibraryType without complaint.
        const int code = CPlotvaneLibrary::TypeFromLetter(invocation.Option("type"));
        if (code < 0)
            return UsageError(&invocation.command,
                              "unknown library type '" + invocation.Option("type") + "' (r, w, rm or p)",
                              invocation.err);
        type = static_cast<LibraryType>(code);
    }
    // -1 asks AddLib to append. The range of --at is not checked in this runner, because the
    // number of libraries is known only once the project is open.
    int position = -1;
    if (invocation.Has("at")) {
        const auto at = IntArgument(invocation, invocation.Option("at"), "--at");
        if (!at)
            return kExitUsage;
        position = *at;
    }
    const std::string alias = invocation.Option("alias");

    // EditProject calls the function before it returns, so the locals captured by reference are
    // still alive when it runs.
    return EditProject(invocation, *file, EditStart::OpenFile, [&](Session &session) {
        return AddLibrary(invocation, session, *file, *path, alias, type, position);
    });
}

int RunRemove(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    const auto index = IntArgument(invocation, invocation.args[1], "INDEX");
    if (!index)
        return kExitUsage;
    return EditProject(invocation, *file, EditStart::OpenFile, [&](Session &session) {
        // Read before the attempt, so that the message gives the range that applied to it: with 3
        // libraries, index 3 is answered with "out of range (valid: 0 to 2)". An index within the
        // range that is still not removed reads "refused".
        const int count = session.m_document.GetNumLibraries();
        if (session.m_document.DeleteLib(*index))
            return kExitOk;
        invocation.Fail("cannot remove library " + std::to_string(*index) + " from " + *file + ": "
                        + (*index < 0 || *index >= count ? "out of range (" + RangeText(count) + ")"
                                                         : std::string("refused")));
        return kExitRefused;
    });
}

int RunMove(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    const auto from = IntArgument(invocation, invocation.args[1], "FROM");
    const auto to = from ? IntArgument(invocation, invocation.args[2], "TO") : std::nullopt;
    if (!from || !to)
        return kExitUsage;
    return EditProject(invocation, *file, EditStart::OpenFile, [&](Session &session) {
        // TO is a place in the list without the moved library. With 4 libraries 3 remain, which
        // leaves the places 0 to 3, so the largest TO is count - 1 and means the end just as -1
        // does.
        const int count = session.m_document.GetNumLibraries();
        if (session.m_document.MoveLib(*from, *to))
            return kExitOk;
        // MoveLib only returns false, so the cause is derived here. FROM is tested first: in an
        // empty project any FROM is out of range, so the message for TO, which would then read "0
        // to -1", is not reached.
        std::string why = "refused";
        if (*from < 0 || *from >= count)
            why = "FROM is out of range (" + RangeText(count) + ")";
        else if (*to < -1 || *to > count - 1)
            why = "TO is out of range (0 to " + std::to_string(count - 1) + ", or -1 for the end)";
        invocation.Fail("cannot move library " + std::to_string(*from) + " to " + std::to_string(*to) + " in "
                        + *file + ": " + why);
        return kExitRefused;
    });
}

int RunPrimary(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    std::string error;
    // DIR goes through PrimaryDirectory and not PathArgument, so blanks around it are dropped and
    // its length is not limited. Whether the directory exists is not asked here; --create-primary
    // reaches the prompt through the Session.
    const auto dir = PrimaryDirectory(invocation.args[1], error);
    if (!dir)
        return UsageError(&invocation.command, error, invocation.err);
    return EditProject(invocation, *file, EditStart::OpenFile, [&](Session &session) {
        session.m_document.SetPrimaryDirectory(dir->c_str());
        return kExitOk;
    });
}

int RunActivate(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    // Works without EditProject, because this runner neither edits nor saves the project: it opens
    // it and passes the document on.
    Session session(invocation, *file);
    if (const int status = Open(session, *file))
        return status;
    // Switched on between the two steps: a project that does not open ends the command first, and
    // MakeActiveProject runs with the host already told.
    session.m_host.SetActivating(true);
    const bool active = MakeActiveProject(session.m_document, file->c_str());
    return active && !session.m_prompt.Failed() ? kExitOk : kExitRefused;
}

int RunActive(Invocation &invocation)
{
    CTarnwickOffice office;
    const char *project = office.GetActiveProject();
    // A null pointer means that no project is recorded. It has to be tested before the std::string
    // below is built from it, which must not be given null.
    if (project == nullptr) {
        invocation.Fail("no active project is recorded in " + CTarnwickOffice::RecordPath());
        return kExitRefused;
    }
    const std::string file = project;
    const std::string primary = office.GetActivePrimaryDirectory();
    if (invocation.Has("json"))
        std::fprintf(invocation.out, "{\n  \"projectFile\": %s,\n  \"primaryDirectory\": %s\n}\n",
                     JsonString(file).c_str(), JsonString(primary).c_str());
    else
        std::fprintf(invocation.out, "Project file: %s\nPrimary directory: %s\n", file.c_str(), primary.c_str());
    return kExitOk;
}

int RunImport(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    const auto searchOrder = file ? PathArgument(invocation, 1) : std::nullopt;
    if (!file || !searchOrder)
        return kExitUsage;
    // Filled inside the edit and printed after EditProject has returned, so libraries are listed
    // as added only once the project has been saved.
    SearchOrderLines imported;
    const int status = EditProject(invocation, *file, EditStart::OpenFile, [&](Session &session) {
        // A failure is said on standard error; the project is not saved.
        return ImportSearchOrder(session.m_document, searchOrder->c_str(), &imported) ? kExitOk : kExitRefused;
    });
    if (status != kExitOk)
        return status;
    std::FILE *out = invocation.out;
    if (invocation.Has("json")) {
        std::fprintf(out, "{\n  \"projectFile\": %s,\n  \"searchOrder\": %s,\n  \"skippedLines\": %d,\n  \"added\": [",
                     JsonString(*file).c_str(), JsonString(*searchOrder).c_str(), imported.skipped);
        for (size_t i = 0; i < imported.libraries.size(); ++i) {
            const ImportedLibrary &library = imported.libraries[i];
            std::fprintf(out, "%s\n    {\"type\": %s, \"typeCode\": %d, \"path\": %s, \"alias\": %s}", i == 0 ? "" : ",",
                         JsonString(CPlotvaneLibrary::TypeLetter(library.type)).c_str(), library.type,
                         JsonString(library.path).c_str(), JsonString(library.alias).c_str());
        }
        std::fprintf(out, "%s]\n}\n", imported.libraries.empty() ? "" : "\n  ");
        return kExitOk;
    }
    for (const ImportedLibrary &library : imported.libraries)
        std::fprintf(out, "added\t%s\t%s\t%s\n", CPlotvaneLibrary::TypeLetter(library.type),
                     library.path.c_str(), library.alias.c_str());
    // The text form mentions skipped lines only when there are some; the JSON form gives the count
    // even when it is 0.
    if (imported.skipped > 0)
        std::fprintf(out, "skipped\t%d dir line(s) that name no library\n", imported.skipped);
    return kExitOk;
}

// A directory compared as the file system names it: a trailing '/' does not count.
std::string WithoutTrailingSlash(std::string dir)
{
    // "/a/b/" and "/a/b" become equal this way, while "/" itself is kept, as the loop stops at one
    // character.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// Works in two stages. With --only, the list is first read here to turn the directories into the
// questions the migration will ask about them; a directory that the list does not have ends the
// command before the migration starts. MigrateProjects then goes through the list, and its
// questions are answered by the function set on the prompt. With neither option each migration
// question gets No.
int RunMigrate(Invocation &invocation)
{
    const auto list = PathArgument(invocation, 0);
    if (!list)
        return kExitUsage;
    const bool all = invocation.Has("yes");
    std::vector<std::string> only;
    // Indexing the map adds an empty list when --only was not given, so the loop then does
    // nothing. This needs an Invocation that is not const.
    for (const std::string &dir : invocation.repeated["only"]) {
        std::string error;
        // The limit on length is lifted, as it is for a primary directory.
        const auto absolute = MakeAbsolute(dir, error, true);
        if (!absolute)
            return UsageError(&invocation.command, error, invocation.err);
        only.push_back(*absolute);
    }
    if (all && !only.empty())
        return UsageError(&invocation.command, "--yes and --only exclude each other", invocation.err);

    // The questions to answer Yes: every one (--yes), or those of the --only directories,
    // found among the list's entries as the migration will name them.
    std::vector<UserMessage> yes;
    if (!only.empty()) {
        std::string bytes;
        std::string error;
        if (!ReadWholeFile(*list, bytes, error)) {
            invocation.Fail("Unable to import projects from " + *list + ": " + error);
            return kExitRefused;
        }
        const ProjectList entries = ParseProjectList(bytes);
        for (const std::string &dir : only) {
            bool found = false;
            for (const std::string &entry : entries.directories) {
                const MigratedEntry migrated = MigrationEntryOf(entry);
                if (WithoutTrailingSlash(migrated.directory) != WithoutTrailingSlash(dir))
                    continue;
                // The loop goes on after a match, so that each entry of the list that names this
                // directory adds its own question.
                found = true;
                // Built from the list's spelling and not from the --only text, because the answer
                // is found later by comparing the questions' arguments exactly. The comparison
                // above ignores a trailing slash; this one must not depend on how the user typed
                // it.
                yes.push_back(MigrationQuestion(migrated.directory, migrated.projectFile));
            }
            if (!found) {
                invocation.Fail(dir + " is not a project of " + *list);
                return kExitRefused;
            }
        }
    }

    Session session(invocation, *list);
    // The function has its own copies of all and yes, so it does not depend on these locals while
    // the prompt holds it.
    session.m_prompt.SetQuestionAnswerer([all, yes](const UserMessage &question) -> std::optional<CCtlPrompt::Answer> {
        // Other questions get no answer from here and stay with the prompt. Without this test
        // --yes would also agree to things that have nothing to do with choosing projects.
        if (!question.Is(kMigrationQuestion))
            return std::nullopt;
        if (all)
            return CCtlPrompt::Answer{PromptAnswer::Yes, "--yes"};
        const auto named = [&question](const UserMessage &one) { return one.Args() == question.Args(); };
        if (std::find_if(yes.begin(), yes.end(), named) != yes.end())
            return CCtlPrompt::Answer{PromptAnswer::Yes, "--only"};
        return CCtlPrompt::Answer{PromptAnswer::No, "neither --yes nor --only names it"};
    });
    // Each project written is made active as the window makes it, the old current one last.
    session.m_host.SetActivating(true);
    const MigrationReport report = MigrateProjects(session.m_document, list->c_str());
    const int status = report.listRead && !session.m_prompt.Failed() ? kExitOk : kExitRefused;
    // Ends without output only when the list itself could not be read. After a failure with a
    // single project the report is still printed, so that the projects already written can be
    // seen, and the status tells of the failure.
    if (!report.listRead)
        return status;

    std::FILE *out = invocation.out;
    if (invocation.Has("json")) {
        std::fprintf(out, "{\n  \"projectList\": %s,\n  \"currentProject\": %ld,\n  \"entries\": [",
                     JsonString(*list).c_str(), report.current);
        for (size_t i = 0; i < report.entries.size(); ++i) {
            const MigratedEntry &entry = report.entries[i];
            std::fprintf(out,
                         "%s\n    {\"index\": %zu, \"directory\": %s, \"projectFile\": %s, \"answer\": \"%s\", "
                         "\"written\": %s}",
                         i == 0 ? "" : ",", i, JsonString(entry.directory).c_str(),
                         JsonString(entry.projectFile).c_str(), entry.answeredYes ? "yes" : "no",
                         entry.written ? "true" : "false");
        }
        std::fprintf(out, "%s],\n  \"activeProject\": %s,\n  \"activeRecorded\": %s\n}\n",
                     report.entries.empty() ? "" : "\n  ",
                     report.activeProject.empty() ? "null" : JsonString(report.activeProject).c_str(),
                     report.activeRecorded ? "true" : "false");
        return status;
    }
    for (size_t i = 0; i < report.entries.size(); ++i) {
        const MigratedEntry &entry = report.entries[i];
        // The answer is tested first, because a project answered No was not written either and
        // must not read "failed".
        const char *what = !entry.answeredYes ? "not migrated" : entry.written ? "written" : "failed";
        std::fprintf(out, "%zu\t%s\t%s\t%s\n", i, entry.directory.c_str(), entry.projectFile.c_str(), what);
    }
    // The text form leaves this line out where the JSON form writes null.
    if (!report.activeProject.empty())
        std::fprintf(out, "Active project: %s%s\n", report.activeProject.c_str(),
                     report.activeRecorded ? "" : " (not recorded)");
    return status;
}

int RunCheck(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    // Goes around Session and the document: RunProjectCheck parses the file itself, so there is no
    // prompt and no lock. It is given the prefix so that its errors look like those of Fail().
    return RunProjectCheck(*file, invocation.Has("json"), invocation.out, invocation.err, invocation.Prefix());
}

int RunDiff(Invocation &invocation)
{
    const auto first = PathArgument(invocation, 0);
    const auto second = first ? PathArgument(invocation, 1) : std::nullopt;
    if (!first || !second)
        return kExitUsage;
    // The status is passed through unchanged, since by the help text 1 also stands for a
    // difference that was found.
    return RunProjectDiff(*first, *second, invocation.Has("json"), invocation.Has("names"), invocation.out,
                          invocation.err, invocation.Prefix());
}

int RunRelocate(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    std::string from;
    std::string to;
    // The table makes both options required, so each has been given, but perhaps with an empty
    // value, which MakeAbsolute refuses. It also drops a trailing slash, so "/old/" and "/old" are
    // the same prefix.
    for (const auto &[name, value] : {std::pair{"from", &from}, std::pair{"to", &to}}) {
        std::string error;
        const auto absolute = MakeAbsolute(invocation.Option(name), error);
        if (!absolute)
            return UsageError(&invocation.command, error, invocation.err);
        *value = *absolute;
    }
    // A dry run goes without the lock and the save, and passes false where the real run passes
    // true. Finding changes and finding none both give kExitOk; only a negative result is a
    // refusal.
    if (invocation.Has("dry-run")) {
        Session session(invocation, *file);
        if (const int status = Open(session, *file))
            return status;
        return RelocateLibraries(session.m_document, from, to, false, invocation.out, invocation.err,
                                 invocation.Prefix()) < 0
                   ? kExitRefused
                   : kExitOk;
    }
    // An edit that changes nothing is not saved: the file stays as it is.
    constexpr int kNothingChanged = -1;
    const int status = EditProject(invocation, *file, EditStart::OpenFile, [&](Session &session) {
        const int changed =
            RelocateLibraries(session.m_document, from, to, true, invocation.out, invocation.err, invocation.Prefix());
        // -1 stops EditProject before its save, as any non-zero status does, and can still be told
        // from kExitRefused afterwards. Three changes give kExitOk and a save; no change gives -1,
        // which the last line turns into kExitOk with the file not rewritten.
        return changed < 0 ? kExitRefused : changed == 0 ? kNothingChanged : kExitOk;
    });
    return status == kNothingChanged ? kExitOk : status;
}

// Shared by the rows of the commands that can print JSON, and defined ahead of kCommands, which
// copies it.
const OptionRow kJson{"json", nullptr, "print JSON instead of text"};

int RunResolveName(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    const std::string kind = invocation.Option("kind");
    // An empty kind stands for both kinds, so it may come only from leaving the option out.
    // "--kind=" is refused here, because Has() is true and the value is neither word.
    if (invocation.Has("kind") && kind != "sym" && kind != "sch")
        return UsageError(&invocation.command, "--kind must be sym or sch", invocation.err);
    // NAME is passed on as typed: it names a symbol or schematic and not a path, so it is not made
    // absolute.
    return RunResolve(*file, invocation.args[1], kind, invocation.Has("json"), invocation.out, invocation.err,
                      invocation.Prefix());
}

int RunShadowedNames(Invocation &invocation)
{
    const auto file = PathArgument(invocation, 0);
    if (!file)
        return kExitUsage;
    // Like check and resolve, this hands on the absolute file name without opening a Session here.
    return RunShadowed(*file, invocation.Has("json"), invocation.out, invocation.err, invocation.Prefix());
}

// Every command: its arguments, its options, its help texts and its runner.
const std::vector<CommandRow> kCommands = {
    {"new", {"FILE"},
     {{"primary", "DIR", "the primary directory (default: the current directory)"},
      {"force", nullptr, "replace FILE when it exists"}, kCreatePrimary},
     "Create FILE as a project without libraries.", "", RunNew},
    {"show", {"FILE"},
     {kJson, {"textconv", nullptr, "print only what the file holds, for git diff (no file name, index or disk test)"}},
     "Print the project's primary directory and its libraries in search order.",
     "Each library is one line: index, type letter, path, alias and whether it is present\n"
     "on disk, separated by tabs. With --textconv the project file's line, the index and\n"
     "the last column are left out, so that two versions of a file compare by what they\n"
     "hold (a text converter for git diff: see the manual page).",
     RunShow},
    {"add", {"FILE", "PATH"},
     {{"alias", "A", "the library's alias (default: none)"},
      {"type", "T", "r (read-only, the default), w (writeable), rm (megafile) or p (primary)"},
      {"at", "N", "insert at index N (0 is searched first; default: append)"},
      {"allow-other-type", nullptr, "add PATH even when the project holds it with the same alias and another type"},
      kCreatePrimary},
     "Add the library directory PATH to the project FILE and save it.",
     "The alias is stored trimmed and without '(' and ')'. As in the Library Search Order\n"
     "dialog, an alias that then starts with a digit 0-9, a path or alias with a control\n"
     "character, and a library the project holds with the same path, alias and type are\n"
     "refused (letter case ignored).",
     RunAdd},
    {"remove", {"FILE", "INDEX"}, {kCreatePrimary},
     "Remove the library at INDEX (0 is the first) from the project FILE and save it.", "", RunRemove},
    {"move", {"FILE", "FROM", "TO"}, {kCreatePrimary},
     "Move the library at index FROM to index TO and save the project.",
     "TO counts in the list without the moved library; -1 moves it to the end.", RunMove},
    {"primary", {"FILE", "DIR"}, {kCreatePrimary},
     "Set the primary directory of the project FILE to DIR and save it.", "", RunPrimary},
    {"activate", {"FILE"}, {kCreatePrimary},
     "Make FILE the suite's active project.",
     "Rewrites plotvane.ini in the project's primary directory (the previous file is kept\n"
     "as plotvane.bak) and records the project file and primary directory in the\n"
     "office record ($XDG_CONFIG_HOME/Korvalent/office.ini).",
     RunActivate},
    {"active", {}, {kJson}, "Print the suite's active project file and its primary directory.", "",
     RunActive},
    {"import", {"FILE", "PLOTVANE_INI"}, {kJson, kCreatePrimary},
     "Append the libraries of an old search order (a plotvane.ini) to the project FILE and save it.",
     "Only the \"dir\" lines count: [r] read-only, [rm] or [m] megafile, [w] writeable, [p] or\n"
     "[pw] writeable when the line has an alias (otherwise it is the primary directory's line\n"
     "and skipped). A line over the format's limits or with a control character is skipped.",
     RunImport},
    {"migrate", {"PROJECT_LST"},
     {kJson, {"yes", nullptr, "migrate every project of the list"},
      {"only", "DIR", "migrate the project in DIR (repeatable); the others are not migrated", true}},
     "Turn the projects of an old project list into project files.",
     "Each project directory of the list gets <dir>/<name>.kpj with the libraries of its\n"
     "plotvane.ini (which is rewritten, the old one kept as plotvane.bak). Without --yes or\n"
     "--only every project is answered No and nothing is written. The list's current project,\n"
     "when it was migrated, becomes the suite's active project.",
     RunMigrate},
    {"check", {"FILE"}, {kJson}, "Check the project FILE; exit status 1 when anything is found.",
     "Finds libraries missing on disk, entries listed twice (with the same or another access\n"
     "type), libraries shadowed by an earlier one with the same alias, aliases the Library\n"
     "Search Order dialog refuses, Megafile directories without sym.lib and sch.lib, and a\n"
     "primary directory that is missing or not writable. Each finding is one line: the\n"
     "entry's number counted from 1 (- for the primary directory), its kind and a sentence,\n"
     "separated by tabs; --json gives the entries' indexes from 0, as show counts them.",
     RunCheck},
    {"diff", {"FIRST", "SECOND"},
     {kJson, {"names", nullptr, "also the symbol and schematic names that resolve to another place"}},
     "Print how the project SECOND differs from FIRST; exit status 1 when they differ.",
     "Compares the primary directories and the search orders. Each difference is one line:\n"
     "its kind (primary, removed, added, moved, type, alias), the library's index in FIRST\n"
     "and in SECOND (- where it is not), its type, path and alias, separated by tabs; a\n"
     "changed type or alias reads \"old -> new\". Libraries are the same when their paths and\n"
     "aliases are (letter case ignored); of those in both, the fewest that explain the new\n"
     "order are moved. --names reads the libraries' directories and adds a line for each\n"
     "name whose winning place differs: name, kind, the name, then the index (- for the\n"
     "primary directory, none where no place holds it) and path of the place in FIRST and\n"
     "in SECOND, and \"uncertain\" where a Megafile before it may hide it.",
     RunDiff},
    {"relocate", {"FILE"},
     {{"from", "OLD", "the path prefix the missing libraries have now", false, true},
      {"to", "NEW", "the prefix they are found under", false, true},
      {"dry-run", nullptr, "print the changes without saving them"}, kCreatePrimary},
     "Replace the prefix OLD of library paths by NEW where that finds a missing library again.",
     "Only a library that is missing on disk, whose path starts with the whole components\n"
     "of OLD (letter case ignored) and that the type's test finds present under NEW is\n"
     "changed; each change is one line: relocated, index, old path, new path, separated by\n"
     "tabs. A library under OLD that is missing under NEW too, would be too long or would\n"
     "repeat another entry is left as it is, with a note on standard error. Nothing to\n"
     "change leaves the file as it is.",
     RunRelocate},
    {"resolve", {"FILE", "NAME"}, {{"kind", "K", "sym or sch (default: both)"}, kJson},
     "Print where the schematic editor finds the symbol or schematic NAME; exit status 1 when nowhere.",
     "The primary directory is searched first, then the libraries in order; letter case is\n"
     "ignored. Each place is one line: kind, role (used, shadowed, or possible for a Megafile\n"
     "that may hold the name), index (- for the primary directory), type letter, path and\n"
     "alias, separated by tabs.",
     RunResolveName},
    {"shadowed", {"FILE"}, {kJson}, "Print every symbol and schematic name hidden by an earlier copy.",
     "Each copy is one line: kind, name, index and path of the library whose copy is hidden,\n"
     "index and path of the place used, separated by tabs.",
     RunShadowedNames},
};

void PrintToolHelp(std::FILE *out)
{
    std::fprintf(out,
                 "Usage: %s COMMAND [ARGUMENTS] [OPTIONS]\n\n"
                 "Creates, edits and activates Korvalent projects (.kpj files), imports old\n"
                 "search orders and migrates old project lists, without asking anything:\n"
                 "messages go to standard error, the question whether to create a missing\n"
                 "primary directory is answered by --create-primary, and the migration's\n"
                 "questions by --yes or --only (No otherwise).\n\n"
                 "Commands:\n",
                 kTool);
    // Commands appear in the order of the table, so a new row shows up here without further
    // change. The column of 9 has room for the longest names, such as relocate and activate with 8
    // characters.
    for (const CommandRow &command : kCommands)
        std::fprintf(out, "  %-9s %s\n", command.name, command.summary);
    std::fprintf(out,
                 "\nRelative paths are taken from the current directory and recorded absolute.\n"
                 "Exit status: 0 success, 1 the project refused (a file that does not open, an\n"
                 "index out of range, a failed save), check found something or diff a difference,\n"
                 "2 wrong usage.\n"
                 "'%s COMMAND --help' describes one command; '%s --version' prints the\n"
                 "version and the commit the tool was built from.\n",
                 kTool, kTool);
}

// Looks for the exact name without the dashes; a shortened one such as --prim is not accepted. The
// result points into the row's own table, which stays unchanged while the program runs.
const OptionRow *FindOption(const CommandRow &command, const std::string &name)
{
    for (const OptionRow &option : command.options)
        if (name == option.name)
            return &option;
    return nullptr;
}

} // namespace

// Reads the arguments once from left to right, so the first wrong option is the one reported, and
// --help after a command answers as soon as it is reached, whatever else is missing. Required
// options and the number of arguments are checked after that pass. The streams belong to the
// caller and are not closed here.
int RunQuondelctl(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    // argc may be 0, without even the program's name; skipping one element then would start the
    // range past its end.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty())
        return UsageError(nullptr, "no command given", err);
    if (args[0] == "--help" || args[0] == "-h") {
        PrintToolHelp(out);
        return kExitOk;
    }
    if (args[0] == "--version") {
        if (args.size() > 1)
            return UsageError(nullptr, "unexpected argument '" + args[1] + "'", err);
        std::fprintf(out, "%s %s (commit %s)\n", kTool, QUONDEL_VERSION, QUONDEL_COMMIT);
        std::fflush(out);
        return kExitOk;
    }
    const CommandRow *command = nullptr;
    for (const CommandRow &candidate : kCommands)
        if (args[0] == candidate.name)
            command = &candidate;
    if (command == nullptr)
        return UsageError(nullptr, "unknown command '" + args[0] + "'", err);

    // The values follow the order of the fields: the three empty braces are args, options and
    // repeated, which the loop fills.
    Invocation invocation{*command, {}, {}, {}, out, err};
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // After "--" a name that starts with a dash is an argument: "remove -- -old.kpj 0" gives
        // -old.kpj as FILE and 0 as INDEX.
        if (optionsEnded || !LooksLikeOption(arg)) {
            invocation.args.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            PrintCommandHelp(*command, out);
            return kExitOk;
        }
        // -h is the only short form and has been handled above, so anything else with a single
        // dash is unknown.
        if (arg.compare(0, 2, "--") != 0)
            return UsageError(command, "unknown option '" + arg + "'", err);
        // The first "=" ends the name, so a value may contain more of them. In "--primary=/a=b" it
        // is at 9; the name is the 7 characters from 2, "primary", and the value is "/a=b".
        const auto equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionRow *option = FindOption(*command, name);
        if (option == nullptr)
            return UsageError(command, "unknown option '--" + name + "'", err);
        // A second value would leave open which one counts, so it is an error unless the table
        // allows repeats. A switch given twice is refused in the same way.
        if (invocation.options.count(name) != 0 && !option->repeatable)
            return UsageError(command, "option '--" + name + "' given twice", err);
        if (option->value == nullptr) {
            if (equals != std::string::npos)
                return UsageError(command, "option '--" + name + "' takes no value", err);
            invocation.options[name] = "";
        } else if (equals != std::string::npos) {
            invocation.options[name] = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is the value whatever it looks like, so "--at -1" works and
            // "--alias --json" makes --json the alias. Advancing i keeps the loop from reading it
            // again.
            invocation.options[name] = args[++i];
        } else {
            return UsageError(command, "option '--" + name + "' needs a value (" + option->value + ")", err);
        }
        // An option with a value goes into both maps. After "--only a --only b", options holds b,
        // while repeated holds a and b in that order, which is what RunMigrate reads.
        if (option->value != nullptr)
            invocation.repeated[name].push_back(invocation.options[name]);
    }
    // Comes before the count of arguments, so "relocate" alone is answered with "missing --from"
    // and not with "missing FILE".
    for (const OptionRow &option : command->options)
        if (option.required && invocation.options.count(option.name) == 0)
            return UsageError(command, std::string("missing --") + option.name, err);
    // The number of arguments given is also the index of the first one missing: "add p.kpj" has 1,
    // and positionals[1] is PATH.
    if (invocation.args.size() < command->positionals.size())
        return UsageError(command,
                          std::string("missing ") + command->positionals[invocation.args.size()], err);
    if (invocation.args.size() > command->positionals.size())
        return UsageError(command, "unexpected argument '" + invocation.args[command->positionals.size()] + "'",
                          err);
    // From here on the number of arguments is exact and the required options are present, which
    // the runners rely on without testing it again.
    const int status = command->run(invocation);
    std::fflush(out);
    return status;
}
