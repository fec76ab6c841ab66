/*
 * Gathers the distinct roots out of the vendor variables in libs.lst: ReadFpgaStatements calls
 * back into a collector that appends straight to the result vector. The outcome of the reading is
 * therefore not tested, as whatever was collected by then is returned.
 */
#include "libedit/fpgavendorroots.h"

#include <algorithm>
#include <fstream>

#include <kvlib/kvpath.h>
#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "libedit/fpgastatements.h"
#include "libedit/fpgatokenreader.h"
#include "project/libraryfinder.h"

namespace {

class CRootCollector : public IFpgaStatementSink {
public:
    explicit CRootCollector(std::vector<std::string> &roots) : m_roots(roots) {}

    void OnVendor(const std::string &, const std::string &, const std::string &value) override
    {
        // The split roots are compared as exact text, so two that differ only in letter case both
        // stay.
        for (std::string &root : SplitSearchRoots(value))
            if (std::find(m_roots.begin(), m_roots.end(), root) == m_roots.end())
                m_roots.push_back(std::move(root));
    }
    void OnLibrary(const std::string &) override {}
    void OnEntry(const CPlotvaneLibrary &) override {}

private:
    // Not owned; the vector has to outlive the collector.
    std::vector<std::string> &m_roots;
};

} // namespace

std::vector<std::string> FpgaVendorRoots(IUserPrompt &prompt)
{
    std::vector<std::string> roots;
    char found[kvPathBufSize];
    // Looked up directly because FindLibsLst would show a message for a missing file.
    if (kvTdirFindFile(kLibsLstName, found) != kvOk)
        return roots;
    const std::string path = found;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return roots;
    CRootCollector collector(roots);
    ReadFpgaStatements(in, path, prompt, collector);
    return roots;
}
