/*
 * Checks one project file and reports what CheckProject finds, either as tab-separated lines or as
 * one JSON object. RunProjectCheck reads the whole file, parses it and hands the findings to one
 * of two printers, which only format them. The findings alone decide the exit status, so both
 * formats end alike for the same project.
 */
#include "tools/quondelctl/checkcommand.h"

#include "framework/core/documentfile.h"
#include "project/kpjfile.h"
#include "project/projectcheck.h"
#include "tools/quondelctl/ctlexit.h"
#include "tools/quondelctl/json.h"

namespace {

// The copies a shadowed-names finding hides: ", \"hidden\": [...]"; nothing for other kinds.
std::string HiddenJson(const ProjectFinding &f)
{
    if (f.kind != ProjectFinding::ShadowedNames)
        return "";
    std::string text = ", \"hidden\": [";
    for (size_t i = 0; i < f.hidden.size(); ++i)
        text += std::string(i == 0 ? "" : ", ") + "{\"kind\": \"" + f.hidden[i].kind + "\", \"name\": "
                + JsonString(f.hidden[i].name) + ", \"entry\": " + std::to_string(f.hidden[i].entry) + "}";
    return text + "]";
}

void PrintJson(const std::string &file, const std::vector<ProjectFinding> &findings, std::FILE *out)
{
    std::fprintf(out, "{\n  \"projectFile\": %s,\n  \"sound\": %s,\n  \"findings\": [", JsonString(file).c_str(),
                 findings.empty() ? "true" : "false");
    for (size_t i = 0; i < findings.size(); ++i) {
        const ProjectFinding &f = findings[i];
        // An index below 0 means that no entry is concerned: entry 0 is written as 0, while -1 is
        // written as null.
        const std::string entry = f.entry >= 0 ? std::to_string(f.entry) : "null";
        const std::string other = f.other >= 0 ? std::to_string(f.other) : "null";
        std::fprintf(out, "%s\n    {\"kind\": \"%s\", \"entry\": %s, \"other\": %s, \"message\": %s%s}",
                     i == 0 ? "" : ",", FindingKindName(f.kind), entry.c_str(), other.c_str(),
                     JsonString(f.message.English()).c_str(), HiddenJson(f).c_str());
    }
    // Without findings the array closes at once as []; otherwise the bracket gets a line of its
    // own.
    std::fprintf(out, "%s]\n}\n", findings.empty() ? "" : "\n  ");
}

// One line a finding: the entry's number, counted from 1 as the messages count ("-" for the
// primary directory), the kind and the message, separated by tabs. JSON keeps the index.
void PrintLines(const std::vector<ProjectFinding> &findings, std::FILE *out)
{
    for (const ProjectFinding &f : findings)
        std::fprintf(out, "%s\t%s\t%s\n", f.entry >= 0 ? std::to_string(f.entry + 1).c_str() : "-",
                     FindingKindName(f.kind), f.message.English().c_str());
}

} // namespace

int RunProjectCheck(const std::string &file, bool json, std::FILE *out, std::FILE *err, const std::string &prefix)
{
    std::string bytes;
    std::string error;
    KpjProject project;
    // KpjRead runs only on bytes that were read, and both calls are given the same error text, so
    // one message serves either failure. Nothing is printed on out then, not even an empty object
    // with --json.
    if (!ReadWholeFile(file, bytes, error) || !KpjRead(bytes, project, error, KpjText::Any)) {
        std::fprintf(err, "%s: error: cannot check %s: %s\n", prefix.c_str(), file.c_str(), error.c_str());
        return kExitRefused;
    }
    const std::vector<ProjectFinding> findings = CheckProject(project);
    if (json)
        PrintJson(file, findings, out);
    else
        PrintLines(findings, out);
    return findings.empty() ? kExitOk : kExitRefused;
}
