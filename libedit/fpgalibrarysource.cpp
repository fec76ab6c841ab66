/*
 * Answers a group question by walking a freshly read catalogue and copying the matching library's
 * data into plain structs. The copies are needed because the catalogue is a temporary that ends
 * with the loop.
 */
#include "libedit/fpgalibrarysource.h"

#include "framework/core/asciicase.h"
#include "libedit/fpgacatalogue.h"

std::vector<std::optional<FpgaLibraryGroup>> CFpgaCatalogueSource::FindGroups(const std::string &vendor,
                                                                              const std::string &group)
{
    std::vector<std::optional<FpgaLibraryGroup>> found;
    for (const auto &entry : ReadFpgaCatalogue(m_prompt)) {
        if (!SameIgnoringCase(entry->GetName(), vendor))
            continue;
        const CLibEntryList *library = entry->FindLibrary(group);
        if (library == nullptr) {
            // A vendor that matches but lacks the group still takes a place, so the result has one
            // element per matching vendor, in file order.
            found.emplace_back(std::nullopt);
            continue;
        }
        FpgaLibraryGroup libraries;
        libraries.allExist = library->AllExist();
        for (const auto &member : library->Entries())
            libraries.entries.push_back({member->GetPath(), member->GetAlias(), static_cast<int>(member->GetType())});
        found.emplace_back(std::move(libraries));
    }
    return found;
}
