/*
 * Compares two project files and prints the differences as tab-separated lines or as one JSON
 * object. RunProjectDiff reads both projects, lets DiffProjects compare their entries and, when
 * names are asked for, builds a resolution index for each and compares which place wins each name.
 * Nothing is written to the output stream until all reading has succeeded, so a refusal leaves
 * only messages on the error stream. The helpers come in pairs, one for text and one for JSON, and
 * mark an absent index or place differently: "-" or "none" in text, null in JSON.
 */
#include "tools/quondelctl/diffcommand.h"

#include "framework/core/documentfile.h"
#include "project/cplotvanelibrary.h"
#include "project/kpjfile.h"
#include "project/projectdiff.h"
#include "project/resolveddifference.h"
#include "project/resolutionindex.h"
#include "tools/quondelctl/ctlexit.h"
#include "tools/quondelctl/json.h"
#include "tools/quondelctl/textfield.h"

namespace {

// The type's letter, or its code for a code without one.
std::string TypeText(LibraryType type)
{
    const char *letter = CPlotvaneLibrary::TypeLetter(type);
    return letter[0] != '\0' ? letter : std::to_string(type);
}

// A negative index means no position, so 3 gives "3" and -1 gives "-".
std::string IndexText(int index)
{
    return index >= 0 ? std::to_string(index) : "-";
}

// "before -> after" where the two differ, else the one text.
std::string Changed(const std::string &before, const std::string &after)
{
    return before == after ? before : before + " -> " + after;
}

// One line a difference: kind, the index in the first and in the second project (- where
// it is not), type, path and alias, separated by tabs; a changed value reads "old -> new".
void PrintLines(const ProjectDifference &difference, std::FILE *out)
{
    // This line has three fields, unlike the six of a library line, so a reader must look at the
    // first field before splitting the rest.
    if (difference.primaryDirectory)
        std::fprintf(out, "primary\t%s\t%s\n", difference.primaryDirectory->first.c_str(),
                     difference.primaryDirectory->second.c_str());
    for (const LibraryDifference &d : difference.libraries) {
        // An entry present in one project only has one side empty; the other side then stands for
        // both, so the code below can read either. This relies on every difference carrying at
        // least one side.
        const KpjEntry &before = d.before ? *d.before : *d.after;
        const KpjEntry &after = d.after ? *d.after : *d.before;
        // Only the field that the kind names can read "old -> new". An alias change from "x" to
        // "y" prints "x -> y" in the last field, while the type field shows just the second
        // project's value.
        const bool typeLine = d.kind == LibraryDifference::TypeChanged;
        const bool aliasLine = d.kind == LibraryDifference::AliasChanged;
        const std::string type = typeLine ? Changed(TypeText(before.type), TypeText(after.type)) : TypeText(after.type);
        const std::string alias = aliasLine ? Changed(before.alias, after.alias) : after.alias;
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\n", DifferenceKindName(d.kind), IndexText(d.from).c_str(),
                     IndexText(d.to).c_str(), type.c_str(), after.path.c_str(), alias.c_str());
    }
}

std::string EntryJson(const std::optional<KpjEntry> &entry)
{
    if (!entry)
        return "null";
    // The letter is empty for a code without one, so typeCode is written as well and still
    // identifies the type.
    return "{\"type\": " + JsonString(CPlotvaneLibrary::TypeLetter(entry->type)) + ", \"typeCode\": "
           + std::to_string(entry->type) + ", \"path\": " + JsonString(entry->path)
           + ", \"alias\": " + JsonString(entry->alias) + "}";
}

std::string IndexJson(int index)
{
    return index >= 0 ? std::to_string(index) : "null";
}

// names: the "names" member's JSON, or "" without one.
void PrintJson(const std::string &first, const std::string &second, const ProjectDifference &difference, bool same,
               const std::string &names, std::FILE *out)
{
    std::fprintf(out, "{\n  \"first\": %s,\n  \"second\": %s,\n  \"same\": %s,\n  \"primaryDirectory\": ",
                 JsonString(first).c_str(), JsonString(second).c_str(), same ? "true" : "false");
    if (difference.primaryDirectory)
        std::fprintf(out, "{\"first\": %s, \"second\": %s}", JsonString(difference.primaryDirectory->first).c_str(),
                     JsonString(difference.primaryDirectory->second).c_str());
    else
        std::fprintf(out, "null");
    std::fprintf(out, ",\n  \"libraries\": [");
    for (size_t i = 0; i < difference.libraries.size(); ++i) {
        const LibraryDifference &d = difference.libraries[i];
        // The comma goes before each element except the first, which leaves none trailing after
        // the last.
        std::fprintf(out, "%s\n    {\"change\": \"%s\", \"from\": %s, \"to\": %s, \"before\": %s, \"after\": %s}",
                     i == 0 ? "" : ",", DifferenceKindName(d.kind), IndexJson(d.from).c_str(), IndexJson(d.to).c_str(),
                     EntryJson(d.before).c_str(), EntryJson(d.after).c_str());
    }
    // An empty list closes on the same line as "[]"; otherwise the bracket gets a line of its own.
    std::fprintf(out, "%s]", difference.libraries.empty() ? "" : "\n  ");
    // The text is inserted as it stands, so it must already be valid JSON. A comparison of names
    // that found nothing arrives as "[]", not "", and so still prints the member.
    if (!names.empty())
        std::fprintf(out, ",\n  \"names\": %s", names.c_str());
    std::fprintf(out, "\n}\n");
}

// The winning place of one side: its index ("-" for the primary directory) and its path as
// the project names it; "none" and "" where no place holds the name.
std::pair<std::string, std::string> PlaceText(const ResolutionIndex &index, int source)
{
    if (source < 0)
        return {"none", ""};
    const ResolutionSource &place = index.Source(source);
    return {IndexText(place.entry), place.path};
}

// Two nulls mean different things here: null for the whole place says that no place holds the
// name, while an object whose "entry" is null is the primary directory.
std::string PlaceJson(const ResolutionIndex &index, int source)
{
    if (source < 0)
        return "null";
    const ResolutionSource &place = index.Source(source);
    return "{\"entry\": " + IndexJson(place.entry) + ", \"path\": " + JsonString(place.path) + "}";
}

// One line a name: "name", kind, name, the first project's place (index, path), the
// second's, and "uncertain" where a Megafile may hide it.
void PrintNameLines(const ResolutionIndex &first, const ResolutionIndex &second,
                    const std::vector<ResolvedNameDifference> &names, std::FILE *out)
{
    for (const ResolvedNameDifference &d : names) {
        // A winner is a position among its own index's sources, so firstWinner must be looked up
        // in first and secondWinner in second; swapping them would name the wrong place.
        const auto [fromIndex, fromPath] = PlaceText(first, d.firstWinner);
        const auto [toIndex, toPath] = PlaceText(second, d.secondWinner);
        // The line has seven fields, and an eighth only when the difference is uncertain.
        std::fprintf(out, "name\t%s\t%s\t%s\t%s\t%s\t%s%s\n", NameKindWord(d.kind), TextField(d.name).c_str(),
                     fromIndex.c_str(), TextField(fromPath).c_str(), toIndex.c_str(), TextField(toPath).c_str(),
                     d.uncertain ? "\tuncertain" : "");
    }
}

std::string NamesJson(const ResolutionIndex &first, const ResolutionIndex &second,
                      const std::vector<ResolvedNameDifference> &names)
{
    std::string text = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        const ResolvedNameDifference &d = names[i];
        text += std::string(i == 0 ? "" : ",") + "\n    {\"kind\": \"" + NameKindWord(d.kind) + "\", \"name\": "
                + JsonString(d.name) + ", \"first\": " + PlaceJson(first, d.firstWinner)
                + ", \"second\": " + PlaceJson(second, d.secondWinner)
                + ", \"uncertain\": " + (d.uncertain ? "true" : "false") + "}";
    }
    return text + (names.empty() ? "]" : "\n  ]");
}

// Faults are only warnings: they go to the error stream, keeping the listing or JSON free of them,
// and do not change the exit status.
void WarnFaults(const ResolutionIndex &index, std::FILE *err, const std::string &prefix)
{
    for (const int s : index.FaultySources())
        for (const LibraryReadFault &fault : index.Source(s).names->faults)
            std::fprintf(err, "%s: warning: %s\n", prefix.c_str(), ReadFaultMessage(fault).English().c_str());
}

bool ReadProject(const std::string &file, KpjProject &project, std::FILE *err, const std::string &prefix)
{
    std::string bytes;
    // Both steps share this text, and parsing runs only once the file has been read, so the
    // message printed below covers either failure.
    std::string error;
    // Taken with control characters too: a difference is shown, not acted on.
    if (ReadWholeFile(file, bytes, error) && KpjRead(bytes, project, error, KpjText::Any))
        return true;
    std::fprintf(err, "%s: error: cannot read %s: %s\n", prefix.c_str(), file.c_str(), error.c_str());
    return false;
}

} // namespace

int RunProjectDiff(const std::string &first, const std::string &second, bool json, bool names, std::FILE *out,
                   std::FILE *err, const std::string &prefix)
{
    KpjProject a;
    KpjProject b;
    // The second project is not opened when the first cannot be read, so only one error is
    // reported.
    if (!ReadProject(first, a, err, prefix) || !ReadProject(second, b, err, prefix))
        return kExitRefused;
    const ProjectDifference difference = DiffProjects(a, b);
    // These stay empty unless names are asked for, and are also empty when a build fails, which is
    // why both are tested before use.
    std::optional<ResolutionIndex> firstIndex;
    std::optional<ResolutionIndex> secondIndex;
    std::vector<ResolvedNameDifference> renamed;
    if (names) {
        firstIndex = BuildResolutionIndex(a);
        // A directory both projects search is read once.
        ResolutionBuildControl control;
        // The first index has to be built before the second, because its directory reads are
        // handed on here.
        if (firstIndex)
            control.known = firstIndex->DirectoryReads();
        secondIndex = BuildResolutionIndex(b, control);
        if (!firstIndex || !secondIndex) {
            std::fprintf(err, "%s: error: the libraries' names could not be read\n", prefix.c_str());
            return kExitRefused;
        }
        WarnFaults(*firstIndex, err, prefix);
        WarnFaults(*secondIndex, err, prefix);
        renamed = DiffResolvedNames(*firstIndex, *secondIndex);
    }
    // Without names, renamed is empty and the entries alone decide; with names, a single name won
    // by a different place is enough to make the projects differ.
    const bool same = difference.Same() && renamed.empty();
    if (json) {
        PrintJson(first, second, difference, same, names ? NamesJson(*firstIndex, *secondIndex, renamed) : "", out);
    } else {
        PrintLines(difference, out);
        if (names)
            PrintNameLines(*firstIndex, *secondIndex, renamed, out);
    }
    // Differences give the same status as a project that cannot be read, so a script tells the two
    // apart by the output, which is empty after a refusal.
    return same ? kExitOk : kExitRefused;
}
