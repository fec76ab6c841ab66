#pragma once
// How a vendor of libs.lst is shown: its row text and its picture, by its name.

#include <string>

// "Vendor [VARIABLE=value]" when the value is not empty, "Vendor [VARIABLE=UNDEFINED]"
// otherwise.
std::string FpgaVendorRowText(const std::string &name, const std::string &variable, const std::string &value);
// The vendor's bitmap number (letter case of the name ignored): the badge of a known
// vendor, the generic chip for any other.
int FpgaVendorBitmap(const std::string &name);
// Its index in the FPGA picture strip.
int FpgaVendorStripIndex(const std::string &name);
