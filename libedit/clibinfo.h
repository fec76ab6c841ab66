#pragma once
// One library as a row of the search-order list shows it (also an FPGA library entry):
// path, alias (may be empty) and access type code (0 Readonly, 1 Writeable, 2 Megafile).

#include <string>
#include "project/librarytype.h"

struct CLibInfo {
    std::string m_strPath;
    std::string m_strAlias;
    LibraryType m_nType = LibReadonly;
};
