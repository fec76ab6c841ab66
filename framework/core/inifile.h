#pragma once
// Initialisation files as the suite writes them: sections headed [name], lines key=value.
// This reader and writer exist because QSettings does not keep such a file: it sorts the
// keys, drops comments and blank lines, rewrites the line endings and re-encodes values
// (escapes, quoting, %-codes), so one registered key would rewrite the whole catalogue the
// suite installed. Here a change touches one line and every other byte stays as it was.
//
// The platform's rules: section names and keys are compared without regard to case
// (ASCII), the first section and the first key of a name count, blanks around a key and
// its value are not part of them, a value in matching quotes loses the quotes, lines that
// begin with ';' are comments, and a value is read through a 512-byte buffer (at most
// 511 bytes; a longer one is cut there). Lines end in LF or CR LF; both are kept.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/atomicfile.h"
#include "framework/core/reason.h"
#include "framework/core/wholefile.h"

// Why a line cannot be written.
inline constexpr MessageId kIniBadSection{"Framework",
                                          QT_TRANSLATE_NOOP("Framework", "the section name cannot be written as a header line")};
inline constexpr MessageId kIniBadKey{"Framework", QT_TRANSLATE_NOOP("Framework", "the key cannot be written as a key line")};
inline constexpr MessageId kIniBadValue{"Framework", QT_TRANSLATE_NOOP("Framework", "the value holds a line break")};

// One line of an initialisation file as the reader sees it, for a caller that rewrites the
// file by its own rule (the office record): a section header, a key line or anything else
// (a comment, a blank line, a line without '=').
struct IniLine {
    enum class Kind { Header, Key, Other };
    Kind kind = Kind::Other;
    std::string_view whole; // the line as it stands, without its LF (a CR before it kept)
    std::string_view name;  // the section's or the key's name, without the blanks around it
    std::string_view value; // a key line's bytes after '=', as they stand, without the CR
};

// The lines of bytes, in order (a last line without a line break included).
std::vector<IniLine> SplitIniLines(std::string_view bytes);

class CIniFile {
public:
    // The size of the buffer values are read through, closing NUL included.
    static constexpr std::size_t kValueBufferSize = 512;
    // A larger file is refused rather than read.
    static constexpr std::int64_t kMaxFileBytes = 4 * 1024 * 1024;

    CIniFile() = default;
    explicit CIniFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    // Reads the file. A missing file is an empty one (true); an unreadable or oversized one
    // is false with the reason.
    bool Load(const std::string &path, std::optional<FileReadReason> &reason);
    // The same with the reason in English (one line, no trailing period).
    bool Load(const std::string &path, std::string &error);
    // Replaces the file atomically with the bytes held; false with the reason by identity.
    bool Save(const std::string &path, std::optional<FileWriteReason> &reason) const;

    const std::string &Bytes() const { return m_bytes; }

    // The whole value, or none when the section or key is absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The value as the platform's reader gives it: through the 512-byte buffer, and
    // fallback when the key is absent.
    std::string GetString(std::string_view section, std::string_view key, std::string_view fallback = {}) const;

    // Replaces the value of the key in place, or adds the key at the end of its section,
    // or adds the section at the end of the file. False (and nothing changed) for a
    // section, key or value that cannot be written as one line: empty or padded names, a
    // line break or NUL anywhere, ']' in a section name, '=' in a key, a key beginning
    // with ';' or '['.
    bool SetString(std::string_view section, std::string_view key, std::string_view value,
                   std::optional<Reason> &reason);
    // The same with the reason in English.
    bool SetString(std::string_view section, std::string_view key, std::string_view value, std::string &error);

private:
    std::string m_bytes;
};
