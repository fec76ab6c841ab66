/*
 * Decides whether the index a watcher already holds can answer for a project, testing the
 * watcher's state first and then comparing the index's recorded sources with the project's fields.
 */
#include "project/currentresolution.h"

#include "project/cresolutionwatcher.h"

bool IndexIsOf(const ResolutionIndex &index, const KpjProject &project)
{
    // Source 0 is the primary directory, so three entries need four sources; equal counts also
    // keep the loop below within the index.
    if (index.SourceCount() != static_cast<int>(project.entries.size()) + 1)
        return false;
    const ResolutionSource &primary = index.Source(0);
    // A relative primary directory counts from the current directory, which may have moved.
    if (primary.path != project.primaryDirectory
        || primary.names->directory != AbsolutePrimaryDirectory(project.primaryDirectory))
        return false;
    for (std::size_t i = 0; i < project.entries.size(); ++i) {
        const ResolutionSource &source = index.Source(ResolutionIndex::SourceOfEntry(static_cast<int>(i)));
        const KpjEntry &entry = project.entries[i];
        if (source.path != entry.path || source.alias != entry.alias || source.type != entry.type)
            return false;
    }
    return true;
}

std::shared_ptr<const ResolutionIndex> CurrentResolutionOf(const CResolutionWatcher &watcher,
                                                           const KpjProject &project)
{
    std::shared_ptr<const ResolutionIndex> index = watcher.Index();
    // The null test must come before the dereference; the walk over the whole list comes last, so
    // a busy or polling watcher skips it.
    if (!index || watcher.IsBuilding() || watcher.IsPolling() || !IndexIsOf(*index, project))
        return nullptr;
    // Shared ownership keeps this index alive for the caller after the watcher replaces its own.
    return index;
}
