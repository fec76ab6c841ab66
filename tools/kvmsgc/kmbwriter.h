// Writing a compiled message file.
#ifndef TOOLS_KVMSGC_KMBWRITER_H
#define TOOLS_KVMSGC_KMBWRITER_H

#include "msgsource.h"

#include <string>

namespace kvmsgc {

// The bytes of the compiled file; empty when the file would pass the format's 2 GB of
// 32-bit offsets.
std::string kmbImage(const MsgSource &source);

// The header: the source itself (it is valid C) inside an include guard.
std::string headerText(const std::string &sourceText, const std::string &sourceName,
                       const std::string &guard);

} // namespace kvmsgc

#endif
