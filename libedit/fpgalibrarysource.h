#pragma once
// The tutorials' view of the FPGA vendor catalogue: libs.lst read afresh for each question
// (ReadFpgaCatalogue), so a vendor installed or removed while the program runs counts.

#include "tutorial/ifpgalibrarysource.h"

class IUserPrompt;

class CFpgaCatalogueSource : public IFpgaLibrarySource {
public:
    // prompt: where the catalogue's reading troubles are told (a libs.lst not found, a bad
    // line).
    explicit CFpgaCatalogueSource(IUserPrompt &prompt) : m_prompt(prompt) {}

    std::vector<std::optional<FpgaLibraryGroup>> FindGroups(const std::string &vendor,
                                                             const std::string &group) override;

private:
    IUserPrompt &m_prompt;
};
