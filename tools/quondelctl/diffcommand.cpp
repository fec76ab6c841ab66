#include "tools/quondelctl/diffcommand.h"

#include "framework/core/documentfile.h"
#include "project/cplotvanelibrary.h"
#include "project/kpjfile.h"
#include "project/projectdiff.h"
#include "tools/quondelctl/ctlexit.h"
#include "tools/quondelctl/json.h"

namespace {

// The type's letter, or its code for a code without one.
std::string TypeText(LibraryType type)
{
    const char *letter = CPlotvaneLibrary::TypeLetter(type);
    return letter[0] != '\0' ? letter : std::to_string(type);
}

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
    if (difference.primaryDirectory)
        std::fprintf(out, "primary\t%s\t%s\n", difference.primaryDirectory->first.c_str(),
                     difference.primaryDirectory->second.c_str());
    for (const LibraryDifference &d : difference.libraries) {
        const KpjEntry &before = d.before ? *d.before : *d.after;
        const KpjEntry &after = d.after ? *d.after : *d.before;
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
    return "{\"type\": " + JsonString(CPlotvaneLibrary::TypeLetter(entry->type)) + ", \"typeCode\": "
           + std::to_string(entry->type) + ", \"path\": " + JsonString(entry->path)
           + ", \"alias\": " + JsonString(entry->alias) + "}";
}

std::string IndexJson(int index)
{
    return index >= 0 ? std::to_string(index) : "null";
}

void PrintJson(const std::string &first, const std::string &second, const ProjectDifference &difference,
               std::FILE *out)
{
    std::fprintf(out, "{\n  \"first\": %s,\n  \"second\": %s,\n  \"same\": %s,\n  \"primaryDirectory\": ",
                 JsonString(first).c_str(), JsonString(second).c_str(), difference.Same() ? "true" : "false");
    if (difference.primaryDirectory)
        std::fprintf(out, "{\"first\": %s, \"second\": %s}", JsonString(difference.primaryDirectory->first).c_str(),
                     JsonString(difference.primaryDirectory->second).c_str());
    else
        std::fprintf(out, "null");
    std::fprintf(out, ",\n  \"libraries\": [");
    for (size_t i = 0; i < difference.libraries.size(); ++i) {
        const LibraryDifference &d = difference.libraries[i];
        std::fprintf(out, "%s\n    {\"change\": \"%s\", \"from\": %s, \"to\": %s, \"before\": %s, \"after\": %s}",
                     i == 0 ? "" : ",", DifferenceKindName(d.kind), IndexJson(d.from).c_str(), IndexJson(d.to).c_str(),
                     EntryJson(d.before).c_str(), EntryJson(d.after).c_str());
    }
    std::fprintf(out, "%s]\n}\n", difference.libraries.empty() ? "" : "\n  ");
}

bool ReadProject(const std::string &file, KpjProject &project, std::FILE *err, const std::string &prefix)
{
    std::string bytes;
    std::string error;
    // Taken with control characters too: a difference is shown, not acted on.
    if (ReadWholeFile(file, bytes, error) && KpjRead(bytes, project, error, KpjText::Any))
        return true;
    std::fprintf(err, "%s: error: cannot read %s: %s\n", prefix.c_str(), file.c_str(), error.c_str());
    return false;
}

} // namespace

int RunProjectDiff(const std::string &first, const std::string &second, bool json, std::FILE *out, std::FILE *err,
                   const std::string &prefix)
{
    KpjProject a;
    KpjProject b;
    if (!ReadProject(first, a, err, prefix) || !ReadProject(second, b, err, prefix))
        return kExitRefused;
    const ProjectDifference difference = DiffProjects(a, b);
    if (json)
        PrintJson(first, second, difference, out);
    else
        PrintLines(difference, out);
    return difference.Same() ? kExitOk : kExitRefused;
}
