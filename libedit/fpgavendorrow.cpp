/*
 * Decides how a vendor row reads and which pictures it gets. One table ties each known name to its
 * bitmap number and strip index, and both picture functions use the same lookup, so they agree on
 * which vendor a name means.
 */
#include "libedit/fpgavendorrow.h"

#include <strings.h>

#include "framework/core/textformat.h"
#include "framework/widgets/programpictures.h"

namespace {

struct KnownVendor {
    const char *name;
    int bitmap;
    int stripIndex;
};

constexpr KnownVendor kVendors[] = {
    {"Actel", kBitmapFpgaActel, kStripActel},
    {"Xilinx", kBitmapFpgaXilinx, kStripXilinx},
    {"Altera", kBitmapFpgaAltera, kStripAltera},
    {"Lucent", kBitmapFpgaLucent, kStripLucent},
};

// Gives a pointer into the static table, or null for an unlisted name, which both callers turn
// into the generic chip. "XILINX" finds the Xilinx entry.
const KnownVendor *Find(const std::string &name)
{
    for (const KnownVendor &vendor : kVendors)
        if (strcasecmp(vendor.name, name.c_str()) == 0)
            return &vendor;
    return nullptr;
}

} // namespace

std::string FpgaVendorRowText(const std::string &name, const std::string &variable, const std::string &value)
{
    if (value.empty())
        return FormatText("%s [%s=UNDEFINED]", {name, variable});
    return FormatText("%s [%s=%s]", {name, variable, value});
}

int FpgaVendorBitmap(const std::string &name)
{
    const KnownVendor *vendor = Find(name);
    return vendor ? vendor->bitmap : kBitmapFpgaChip;
}

int FpgaVendorStripIndex(const std::string &name)
{
    const KnownVendor *vendor = Find(name);
    return vendor ? vendor->stripIndex : kStripChip;
}
