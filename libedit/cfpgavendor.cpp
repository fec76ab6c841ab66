/*
 * Keeps a vendor's libraries in a map whose keys pass through UpperCase on adding and on finding,
 * so "Core" and "CORE" reach the same list.
 */
#include "libedit/cfpgavendor.h"

#include <cctype>

CFpgaVendor::CFpgaVendor(std::string name, std::string variable, std::string value)
    : m_strName(std::move(name)), m_strVariable(std::move(variable)), m_strValue(std::move(value))
{
}

std::string CFpgaVendor::UpperCase(std::string text)
{
    // Without the cast to unsigned char, a negative char would be outside the range toupper
    // accepts.
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void CFpgaVendor::AddLibrary(const std::string &library, const CPlotvaneLibrary &entry)
{
    std::unique_ptr<CLibEntryList> &list = m_libraries[UpperCase(library)];
    // A new name has just received a null pointer from operator[].
    if (!list)
        list = std::make_unique<CLibEntryList>();
    list->AddCopy(entry);
}

const CLibEntryList *CFpgaVendor::FindLibrary(const std::string &library) const
{
    const auto found = m_libraries.find(UpperCase(library));
    return found == m_libraries.end() ? nullptr : found->second.get();
}
