#pragma once
// One vendor of libs.lst as the FPGA catalogue gives it: its name, the variable naming its
// installation roots, that variable's value when the file was read, and its FPGA libraries
// by name (looked up without regard to letter case).

#include <map>
#include <memory>
#include <string>

#include "libedit/clibentrylist.h"

class CFpgaVendor {
public:
    CFpgaVendor(std::string name, std::string variable, std::string value);

    const std::string &GetName() const { return m_strName; }
    // Appends a copy of entry to the library's list, creating the list when it is new.
    void AddLibrary(const std::string &library, const CPlotvaneLibrary &entry);
    // The library's list, or none.
    const CLibEntryList *FindLibrary(const std::string &library) const;
    // The libraries by their names in upper case.
    const std::map<std::string, std::unique_ptr<CLibEntryList>> &Libraries() const { return m_libraries; }

    std::string m_strName;
    std::string m_strVariable;
    std::string m_strValue; // possibly empty: the vendor is not installed

private:
    static std::string UpperCase(std::string text);

    std::map<std::string, std::unique_ptr<CLibEntryList>> m_libraries;
};
