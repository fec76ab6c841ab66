/*
 * Answers two questions about a project's search order from one resolution index: where a name is
 * found, and which copies are hidden behind others. Both commands first go through ReadIndex,
 * which reports errors and warnings on err, and then only query the index. Each query result names
 * a source by its index, which is looked up for the entry, path and alias to print. Text rows are
 * printed as they are found, while JSON is gathered in strings and written as one object at the
 * end.
 */
#include "tools/quondelctl/resolvecommands.h"

#include <algorithm>

#include "framework/core/documentfile.h"
#include "project/cplotvanelibrary.h"
#include "project/kpjfile.h"
#include "project/resolutionindex.h"
#include "tools/quondelctl/ctlexit.h"
#include "tools/quondelctl/json.h"
#include "tools/quondelctl/textfield.h"

namespace {

// A source may have a negative entry, meaning no library number; the dash keeps its column from
// being empty.
std::string EntryText(int entry)
{
    return entry >= 0 ? std::to_string(entry) : "-";
}

// The result goes into the JSON unquoted, as a number or as null.
std::string EntryJson(int entry)
{
    return entry >= 0 ? std::to_string(entry) : "null";
}

// An empty result makes both callers return kExitRefused. Directories that could not be read are
// only warnings: the index is still returned and answers from the rest.
std::optional<ResolutionIndex> ReadIndex(const std::string &file, std::FILE *err, const std::string &prefix)
{
    std::string bytes;
    std::string error;
    KpjProject project;
    // KpjRead runs only when the file was read, so error holds the reason of the step that failed.
    if (!ReadWholeFile(file, bytes, error) || !KpjRead(bytes, project, error, KpjText::Any)) {
        std::fprintf(err, "%s: error: cannot read %s: %s\n", prefix.c_str(), file.c_str(), error.c_str());
        return std::nullopt;
    }
    std::optional<ResolutionIndex> index = BuildResolutionIndex(project);
    if (index)
        for (int s : index->FaultySources())
            for (const LibraryReadFault &fault : index->Source(s).names->faults)
                std::fprintf(err, "%s: warning: %s\n", prefix.c_str(), ReadFaultMessage(fault).English().c_str());
    return index;
}

// The role and the type letter come from fixed sets or pass through JsonString; the path and alias
// may hold quotes or backslashes and must be escaped.
std::string PlaceJson(const ResolutionSource &source, const char *role)
{
    return std::string("{\"role\": \"") + role + "\", \"entry\": " + EntryJson(source.entry)
           + ", \"type\": " + JsonString(CPlotvaneLibrary::TypeLetter(source.type)) + ", \"path\": "
           + JsonString(source.path) + ", \"alias\": " + JsonString(source.alias) + "}";
}

// Repeats in the JSON the faults ReadIndex has warned of on err, so a reader of out alone can tell
// that the answer may be incomplete. Without faults the result is [].
std::string FaultsJson(const ResolutionIndex &index)
{
    std::string text = "[";
    bool first = true;
    for (int s : index.FaultySources())
        for (const LibraryReadFault &fault : index.Source(s).names->faults) {
            // Only the message's second argument, the reason, is taken, because the path has a
            // field of its own.
            text += std::string(first ? "" : ", ") + "{\"entry\": " + EntryJson(index.Source(s).entry)
                    + ", \"path\": " + JsonString(fault.path) + ", \"reason\": "
                    + JsonString(ReadFaultMessage(fault).Args()[1]) + "}";
            first = false;
        }
    return text + "]";
}

// The role of a place: the one used, a shadowed copy, or a Megafile that may hold it.
const char *Role(const NamePlace &place, const NameResolution &resolution)
{
    // Tested before the winner, so a place that merely may hold the name is never called used or
    // shadowed.
    if (place.possible)
        return "possible";
    return place.source == resolution.winner ? "used" : "shadowed";
}

} // namespace

int RunResolve(const std::string &file, const std::string &name, const std::string &kinds, bool json,
               std::FILE *out, std::FILE *err, const std::string &prefix)
{
    const std::optional<ResolutionIndex> index = ReadIndex(file, err, prefix);
    if (!index)
        return kExitRefused;
    bool found = false;
    std::string kindsJson;
    for (int k = 0; k < kNameKinds; ++k) {
        const NameKind kind = static_cast<NameKind>(k);
        // An empty kinds lets every kind through; otherwise the kind's word must match exactly.
        if (!kinds.empty() && kinds != NameKindWord(kind))
            continue;
        const NameResolution resolution = index->Resolve(name, kind);
        // One kind with a winner is enough for the whole command. Places that are only possible
        // give no winner, so a name with nothing else counts as not found although its rows are
        // printed.
        found = found || resolution.winner >= 0;
        if (json) {
            std::string places;
            for (const NamePlace &place : resolution.places)
                places += std::string(places.empty() ? "" : ",\n        ")
                          + PlaceJson(index->Source(place.source), Role(place, resolution));
            kindsJson += std::string(kindsJson.empty() ? "" : ",\n") + "    {\"kind\": \"" + NameKindWord(kind)
                         + "\", \"found\": " + (resolution.winner >= 0 ? "true" : "false")
                         + ", \"uncertain\": " + (resolution.uncertain ? "true" : "false") + ", \"places\": ["
                         + (places.empty() ? "" : "\n        " + places + "\n      ") + "]}";
            continue;
        }
        for (const NamePlace &place : resolution.places) {
            const ResolutionSource &source = index->Source(place.source);
            std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\n", NameKindWord(kind), Role(place, resolution),
                         EntryText(source.entry).c_str(), CPlotvaneLibrary::TypeLetter(source.type),
                         TextField(source.path).c_str(), TextField(source.alias).c_str());
        }
    }
    if (json)
        std::fprintf(out, "{\n  \"projectFile\": %s,\n  \"name\": %s,\n  \"found\": %s,\n  \"kinds\": [\n%s\n  ],\n"
                          "  \"unreadable\": %s\n}\n",
                     JsonString(file).c_str(), JsonString(name).c_str(), found ? "true" : "false",
                     kindsJson.c_str(), FaultsJson(*index).c_str());
    // The JSON output already says this in its found field, so the message is for text output
    // only.
    if (!found && !json)
        std::fprintf(err, "%s: %s is found nowhere\n", prefix.c_str(), TextField(name).c_str());
    return found ? kExitOk : kExitRefused;
}

int RunShadowed(const std::string &file, bool json, std::FILE *out, std::FILE *err, const std::string &prefix)
{
    const std::optional<ResolutionIndex> index = ReadIndex(file, err, prefix);
    if (!index)
        return kExitRefused;
    std::vector<ShadowedCopy> copies = index->ShadowedCopies();
    // Directory order is the file system's; the output is ordered by place, kind and name.
    std::stable_sort(copies.begin(), copies.end(), [&](const ShadowedCopy &a, const ShadowedCopy &b) {
        // Source index first, then kind, then name: copies from source 1 precede those from source
        // 2 whatever their names, and names are compared only within one source and kind.
        if (a.source != b.source)
            return a.source < b.source;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return index->Name(a.source, a.kind, a.nameIndex) < index->Name(b.source, b.kind, b.nameIndex);
    });
    std::string rows;
    for (const ShadowedCopy &copy : copies) {
        const ResolutionSource &source = index->Source(copy.source);
        const ResolutionSource &winner = index->Source(copy.winner);
        const std::string_view name = index->Name(copy.source, copy.kind, copy.nameIndex);
        const int opaque = index->FirstOpaque(copy.kind);
        if (json) {
            // An opaque source matters only when it is searched before the winner. With the winner
            // at source 3, an opaque source 1 is reported by its entry, while one at source 4, or
            // none (negative), gives null.
            const std::string mayBe = opaque >= 0 && opaque < copy.winner ? EntryJson(index->Source(opaque).entry) : "null";
            rows += std::string(rows.empty() ? "" : ",") + "\n    {\"kind\": \"" + NameKindWord(copy.kind)
                    + "\", \"name\": " + JsonString(name) + ", \"entry\": " + EntryJson(source.entry) + ", \"path\": "
                    + JsonString(source.path) + ", \"hiddenByEntry\": " + EntryJson(winner.entry)
                    + ", \"hiddenByPath\": " + JsonString(winner.path) + ", \"mayBeHiddenByEntry\": " + mayBe + "}";
        } else {
            std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\n", NameKindWord(copy.kind), TextField(name).c_str(),
                         EntryText(source.entry).c_str(), TextField(source.path).c_str(),
                         EntryText(winner.entry).c_str(), TextField(winner.path).c_str());
        }
    }
    // Each row starts with its own line break, so the closing one is added only when there are
    // rows; an empty list prints as [].
    if (json)
        std::fprintf(out, "{\n  \"projectFile\": %s,\n  \"shadowed\": [%s%s],\n  \"unreadable\": %s\n}\n",
                     JsonString(file).c_str(), rows.c_str(), rows.empty() ? "" : "\n  ", FaultsJson(*index).c_str());
    return kExitOk;
}
