/*
 * Reads and edits an initialisation file held as one string of bytes. Each lookup or change splits
 * that string afresh into line offsets, finds the section's span of lines and parses the key lines
 * inside it, so there is no parsed copy to keep in step. SetString edits the string in memory at
 * those offsets, and the file changes only when Save writes the whole string back. SplitIniLines
 * applies the same line rules to bytes a caller holds.
 */
#include "framework/core/inifile.h"

#include <cerrno>
#include <vector>

#include "framework/core/asciicase.h"
#include "framework/core/atomicfile.h"
#include "framework/core/wholefile.h"

namespace {

// LF is not among the blanks because lines are cut at LF before they are trimmed; CR is, so a
// stray CR at a line's end falls away with the other blanks.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One line of the file: its text without the line break, and where the next line begins.
struct Line {
    std::size_t begin;
    std::size_t end;  // of the text, before CR LF or LF
    std::size_t next; // after the line break (the file's size on the last line)
};

std::vector<Line> SplitLines(std::string_view bytes)
{
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        const std::size_t stop = lf == std::string_view::npos ? bytes.size() : lf;
        std::size_t end = stop;
        // The test end > at keeps an empty first line from reading before the buffer. For "a\r\nb"
        // the lines are {0, 1, 3} and {3, 4, 4}; a CR with no LF after it stays in the text.
        if (lf != std::string_view::npos && end > at && bytes[end - 1] == '\r')
            --end;
        lines.push_back({at, end, lf == std::string_view::npos ? bytes.size() : lf + 1});
        at = lines.back().next;
    }
    return lines;
}

// The section a header line names, or none when the line is no header.
std::optional<std::string_view> SectionName(std::string_view text)
{
    text = Trim(text);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    // Text after the first ']' is ignored: "[ab] x" has close 3 and names ab, and "[]" names the
    // empty section.
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(text.substr(1, close - 1));
}

// A key line's key and where its value begins, or none for a comment or a line without '='.
struct KeyLine {
    std::string_view key;
    std::size_t valueBegin; // offset in the line's text
};

std::optional<KeyLine> ParseKeyLine(std::string_view text)
{
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    // Searched in the untrimmed text so that valueBegin can be added to the line's start: " k = v"
    // gives key k and valueBegin 4. A line "=v" counts as a key line with an empty key.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(text.substr(0, equals)), equals + 1};
}

std::string_view Unquoted(std::string_view value)
{
    value = Trim(value);
    // The length test keeps a lone quote from matching itself. Blanks inside the quotes survive,
    // and only one pair is removed.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Where a section's lines are: the header's index and the index after its last line.
struct SectionSpan {
    std::size_t header;
    std::size_t stop;
};

std::optional<SectionSpan> FindSection(const std::vector<Line> &lines, std::string_view bytes,
                                       std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(bytes.substr(lines[i].begin, lines[i].end - lines[i].begin));
        if (!name || !SameIgnoringCase(*name, section))
            continue;
        // The span ends at the next header, whatever its name, or at the end of the file; a later
        // section of the same name is therefore not searched.
        std::size_t stop = i + 1;
        while (stop < lines.size()
               && !SectionName(bytes.substr(lines[stop].begin, lines[stop].end - lines[stop].begin)))
            ++stop;
        return SectionSpan{i, stop};
    }
    return std::nullopt;
}

// The line break new lines get: the file's first one, LF in a file that has none.
std::string_view LineBreak(std::string_view bytes)
{
    const std::size_t lf = bytes.find('\n');
    if (lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r')
        return "\r\n";
    return "\n";
}

bool HasLineBreakOrNul(std::string_view text)
{
    // The length 3 is given because the view would otherwise end at the literal's NUL.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

} // namespace

std::vector<IniLine> SplitIniLines(std::string_view bytes)
{
    std::vector<IniLine> result;
    for (const Line &line : SplitLines(bytes)) {
        IniLine ini;
        const std::string_view text = bytes.substr(line.begin, line.end - line.begin);
        ini.whole = bytes.substr(line.begin, (line.next > line.begin && bytes[line.next - 1] == '\n' ? line.next - 1 : line.next) - line.begin);
        // The header test comes first, so "[a]=b" is a header and not a key line.
        if (const auto name = SectionName(text)) {
            ini.kind = IniLine::Kind::Header;
            ini.name = *name;
        } else if (const auto parsed = ParseKeyLine(text)) {
            ini.kind = IniLine::Kind::Key;
            ini.name = parsed->key;
            ini.value = text.substr(parsed->valueBegin);
            if (!ini.value.empty() && ini.value.back() == '\r' && line.end == line.next)
                ini.value.remove_suffix(1); // the file's last line, ended by a CR alone
        }
        result.push_back(ini);
    }
    return result;
}

bool CIniFile::Load(const std::string &path, std::optional<FileReadReason> &reason)
{
    WholeFile file;
    if (!ReadWholeFile(path, {kMaxFileBytes, true}, file, reason)) {
        // Only ENOENT counts as an empty file. Any other failure leaves the bytes held before
        // untouched.
        if (reason && reason->systemError == ENOENT) {
            m_bytes.clear();
            reason.reset();
            return true;
        }
        return false;
    }
    m_bytes = std::move(file.bytes);
    return true;
}

bool CIniFile::Load(const std::string &path, std::string &error)
{
    std::optional<FileReadReason> reason;
    const bool loaded = Load(path, reason);
    error = reason ? reason->English() : std::string();
    return loaded;
}

bool CIniFile::Save(const std::string &path, std::optional<FileWriteReason> &reason) const
{
    return WriteFileAtomically(path, m_bytes, AtomicWriteOptions{}, reason);
}

std::optional<std::string> CIniFile::Find(std::string_view section, std::string_view key) const
{
    const std::string_view bytes = m_bytes;
    const std::vector<Line> lines = SplitLines(bytes);
    const auto span = FindSection(lines, bytes, section);
    if (!span)
        return std::nullopt;
    for (std::size_t i = span->header + 1; i < span->stop; ++i) {
        const std::string_view text = bytes.substr(lines[i].begin, lines[i].end - lines[i].begin);
        const auto parsed = ParseKeyLine(text);
        if (parsed && SameIgnoringCase(parsed->key, key))
            return std::string(Unquoted(text.substr(parsed->valueBegin)));
    }
    return std::nullopt;
}

std::string CIniFile::GetString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    std::optional<std::string> value = Find(section, key);
    std::string result = value ? std::move(*value) : std::string(fallback);
    // Counts bytes and applies to the fallback too: 600 bytes come back as 511.
    if (result.size() > kValueBufferSize - 1)
        result.resize(kValueBufferSize - 1);
    return result;
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value, std::string &error)
{
    std::optional<Reason> reason;
    if (SetString(section, key, value, reason))
        return true;
    error = reason->English();
    return false;
}

bool CIniFile::SetString(std::string_view section, std::string_view key, std::string_view value,
                         std::optional<Reason> &reason)
{
    // Trim does not remove LF, so the line break test is needed beside the comparison with Trim.
    if (section.empty() || Trim(section) != section || HasLineBreakOrNul(section)
        || section.find(']') != std::string_view::npos) {
        reason = Reason{kIniBadSection, {}};
        return false;
    }
    if (key.empty() || Trim(key) != key || HasLineBreakOrNul(key) || key.find('=') != std::string_view::npos
        || key.front() == ';' || key.front() == '[') {
        reason = Reason{kIniBadKey, {}};
        return false;
    }
    if (HasLineBreakOrNul(value)) {
        reason = Reason{kIniBadValue, {}};
        return false;
    }

    // The views and offsets below describe m_bytes as it is now, so each branch returns right
    // after its single edit instead of using them again.
    const std::string_view bytes = m_bytes;
    const std::vector<Line> lines = SplitLines(bytes);
    const std::string_view eol = LineBreak(bytes);
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    const auto span = FindSection(lines, bytes, section);
    if (!span) {
        std::string added;
        // Without this break the header would join an unfinished last line: "a=1" becomes
        // "a=1\n[s]\nk=v\n".
        if (!bytes.empty() && bytes.back() != '\n')
            added += eol;
        added += "[" + std::string(section) + "]";
        added += eol;
        added += keyLine;
        added += eol;
        m_bytes += added;
        return true;
    }

    // Starting at the header puts the first key of an empty section directly below it.
    std::size_t lastContent = span->header;
    for (std::size_t i = span->header + 1; i < span->stop; ++i) {
        const std::string_view text = bytes.substr(lines[i].begin, lines[i].end - lines[i].begin);
        if (!Trim(text).empty())
            lastContent = i;
        const auto parsed = ParseKeyLine(text);
        // The replaced range starts right after '=' and stops before the line break, so old blanks
        // and quotes go and the break stays: "Key = old" set to new becomes "Key =new".
        if (parsed && SameIgnoringCase(parsed->key, key)) {
            // The key as the file spells it, and what stands before the value, stay.
            m_bytes.replace(lines[i].begin + parsed->valueBegin, lines[i].end - lines[i].begin - parsed->valueBegin,
                            value);
            return true;
        }
    }
    // After the section's last line that is not blank, so that a blank line between two
    // sections stays between them.
    const Line &after = lines[lastContent];
    std::string inserted;
    if (after.next == after.end) // the file's last line has no line break yet
        inserted += eol;
    inserted += keyLine;
    inserted += eol;
    // Adding b=2 to "[s]\na=1" inserts at offset 7 and gives "[s]\na=1\nb=2\n".
    m_bytes.insert(after.next, inserted);
    return true;
}
