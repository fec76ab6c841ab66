#pragma once
// One library as a row of the search-order list shows it (also an FPGA library entry):
// path, alias (may be empty) and access type code (0 Readonly, 1 Writeable, 2 Megafile).

#include <string>

struct CLibInfo {
    std::string m_strPath;
    std::string m_strAlias;
    int m_nType = 0;
};
