/*
 * Turns a relocation plan into notes, document edits and output rows, in that order. The plan is
 * computed once, from a record of the document taken before any edit, and its library numbers must
 * stay right while the edits are made.
 */
#include "tools/quondelctl/relocatecommand.h"

#include <kvlib/kvresult.h>

#include "project/cquondeldoc.h"
#include "project/libraryrelocation.h"

namespace {

void SayLeftAlone(const LibraryLeftAlone &left, std::FILE *err, const std::string &prefix)
{
    const std::string head = prefix + ": note: library " + std::to_string(left.index) + " ";
    switch (left.reason) {
    case LibraryLeftAlone::StaysMissing:
        std::fprintf(err, "%sis missing at %s too; left as it is\n", head.c_str(), left.to.c_str());
        break;
    case LibraryLeftAlone::TooLong:
        std::fprintf(err, "%swould be longer than %d characters at %s; left as it is\n", head.c_str(), kvPathMax,
                     left.to.c_str());
        break;
    case LibraryLeftAlone::Duplicate:
        std::fprintf(err, "%sat %s would be library %d again; left as it is\n", head.c_str(), left.to.c_str(),
                     left.other);
        break;
    }
}

} // namespace

int RelocateLibraries(CQuondelDoc &document, const std::string &from, const std::string &to, bool apply,
                      std::FILE *out, std::FILE *err, const std::string &prefix)
{
    const RelocationPlan plan = PlanRelocation(document.ToRecord().entries, from, to);
    for (const LibraryLeftAlone &left : plan.leftAlone)
        SayLeftAlone(left, err, prefix);
    // Every change is made before any is printed: when one fails nothing is saved, and
    // nothing is reported as done.
    for (const LibraryRelocation &change : apply ? plan.changes : std::vector<LibraryRelocation>()) {
        // The alias and type are copied before DeleteLib removes the entry they are read from,
        // since AddLib needs both afterwards.
        const CPlotvaneLibrary *entry = document.GetLibraries().GetAt(change.index);
        const std::string alias = entry != nullptr ? entry->GetAlias() : std::string();
        const LibraryType type = entry != nullptr ? entry->GetType() : LibReadonly;
        // Adding at the index just freed keeps the plan's later numbers valid: after library 2 is
        // replaced, library 5 is still library 5. A null entry ends the test before DeleteLib, so
        // nothing is removed for it.
        if (entry == nullptr || !document.DeleteLib(change.index)
            || !document.AddLib(change.to.c_str(), alias.c_str(), type, change.index)) {
            std::fprintf(err, "%s: error: cannot relocate library %d to %s\n", prefix.c_str(), change.index,
                         change.to.c_str());
            return -1;
        }
    }
    // Reached with or without apply, so a dry run prints the same rows and returns the same count
    // as a run that succeeds.
    for (const LibraryRelocation &change : plan.changes)
        std::fprintf(out, "relocated\t%d\t%s\t%s\n", change.index, change.from.c_str(), change.to.c_str());
    return static_cast<int>(plan.changes.size());
}
