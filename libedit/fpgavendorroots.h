#pragma once
// The installation roots the FPGA vendors of libs.lst name: where a vendor's libraries are
// looked for when a project's libraries have to be found again.

#include <string>
#include <vector>

class IUserPrompt;

// The values of the vendors' variables as they are now, split at ';', in file order, each
// root once. None, and nothing said, when libs.lst is not on the suite's search path (a
// suite without FPGA vendors is no fault here); a reading error is reported through prompt
// and the roots read before it are kept.
std::vector<std::string> FpgaVendorRoots(IUserPrompt &prompt);
