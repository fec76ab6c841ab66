// A message source: the definitions of one message file, read and checked.
#ifndef TOOLS_KVMSGC_MSGSOURCE_H
#define TOOLS_KVMSGC_MSGSOURCE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvmsgc {

struct Message {
    int32_t number;
    std::string name;
    std::string text; // unquoted, without its terminator
    int line;
};

struct MsgSource {
    std::optional<std::string> product; // the -2 definition
    std::optional<std::string> version; // the -1 definition
    int32_t major = 0, minor = 0, patch = 0;
    std::vector<Message> messages; // sorted by number once parsed
};

// The reader's limit on the number of messages in one file.
constexpr std::size_t kMaxMessages = 200000;

// Parses the whole text. Every problem becomes one line "file:line: problem" in errors;
// the source is usable only when errors stays empty.
MsgSource parseSource(const std::string &text, const std::string &fileName,
                      std::vector<std::string> &errors);

// The unquoting rules that the runtime library's kvUnquote applies, for the text between
// the double quotes; nul is set when an escape produced a NUL byte.
std::string unquote(const std::string &quoted, bool &nul);

} // namespace kvmsgc

#endif
