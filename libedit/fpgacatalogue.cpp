#include "libedit/fpgacatalogue.h"

#include <fstream>

#include "framework/core/iuserprompt.h"
#include "libedit/fpgastatements.h"
#include "libedit/fpgatokenreader.h"

namespace {

class CCatalogueFiller : public IFpgaStatementSink {
public:
    explicit CCatalogueFiller(FpgaVendorList &vendors) : m_vendors(vendors) {}

    void OnVendor(const std::string &name, const std::string &variable, const std::string &value) override
    {
        m_vendors.push_back(std::make_unique<CFpgaVendor>(name, variable, value));
    }
    // The name only waits here for entries; a library that gets none is never added to its vendor.
    void OnLibrary(const std::string &name) override { m_strLibrary = name; }
    void OnEntry(const CPlotvaneLibrary &entry) override
    {
        if (!m_vendors.empty())
            m_vendors.back()->AddLibrary(m_strLibrary, entry);
    }

private:
    FpgaVendorList &m_vendors;
    std::string m_strLibrary;
};

} // namespace

FpgaVendorList ReadFpgaCatalogue(IUserPrompt &prompt)
{
    FpgaVendorList vendors;
    std::string path;
    if (!FindLibsLst(prompt, path))
        return vendors;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        prompt.Show(UserMessage(kFpgaUnreadableMessage, {path}), PromptIcon::Error);
        return vendors;
    }
    CCatalogueFiller filler(vendors);
    ReadFpgaStatements(in, path, prompt, filler);
    return vendors;
}
