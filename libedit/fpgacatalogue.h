#pragma once
// The FPGA catalogue the tutorials ask for: the vendors of libs.lst in file order, each
// with its FPGA libraries, read afresh with the vendors' variables as they are now.

#include <memory>
#include <vector>

#include "libedit/cfpgavendor.h"

class IUserPrompt;

using FpgaVendorList = std::vector<std::unique_ptr<CFpgaVendor>>;

// Empty when libs.lst is not on the suite's search path or cannot be read (each after its
// message); a reading that stops at an error (after its message) gives what was read before.
// A vendor whose variable is unset or empty is kept without libraries' entries.
FpgaVendorList ReadFpgaCatalogue(IUserPrompt &prompt);
