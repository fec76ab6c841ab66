// Project file (.kpj), little-endian throughout, in the framework's archive form for a list
// of serialized objects:
//
//   count      u16 n; when n >= 0xFFFF: u16 FFFF, then u32 n
//   n entries  in search order:
//     class    first entry: u16 FFFF (new class), u16 0000 (schema), u16 0010 (name
//              length), the 16 bytes "CPlotvaneLibrary" (no terminator);
//              every later entry: u16 8001 (the class with index 1)
//     path     string
//     alias    string
//     type     i32 (0 Readonly, 1 Writeable, 2 Megafile, 3 Primary)
//   primary directory  string
//
//   string     u8 len when len < 0xFF; else FF, u16 len when len < 0xFFFE;
//              else FF, u16 FFFF, u32 len; then len bytes, no terminator
//
// Example, one read-only library /lib/std aliased std, primary directory /p:
//   01 00  FF FF 00 00 10 00 "CPlotvaneLibrary"  08 "/lib/std"  03 "std"  00 00 00 00  02 "/p"
//
// The reader accepts exactly this: any other class tag, class name or schema, a string in
// the wide-character form (FF FE FF) or a truncated file are refused. Bytes after the
// primary directory are ignored: nothing in the layout forbids them, and other writers may
// leave them. Every count and length is checked against the bytes that remain before
// anything is allocated for it.

#include "project/kpjfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>

#include "framework/core/cleantext.h"

namespace {

constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassRefTag = 0x8001; // class flag 0x8000 + class index 1
constexpr uint16_t kSchema = 0;
constexpr std::string_view kClassName = "CPlotvaneLibrary";
// The smallest entry that can follow the first: tag, two empty strings, type.
constexpr size_t kMinEntryBytes = 2 + 1 + 1 + 4;

void PutU16(std::string &out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string &out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutString(std::string &out, std::string_view s)
{
    const size_t n = s.size();
    if (n < 0xFF) {
        out.push_back(static_cast<char>(n));
    } else if (n < 0xFFFE) {
        out.push_back(static_cast<char>(0xFF));
        PutU16(out, static_cast<uint16_t>(n));
    } else {
        out.push_back(static_cast<char>(0xFF));
        PutU16(out, 0xFFFF);
        PutU32(out, static_cast<uint32_t>(n));
    }
    out.append(s);
}

std::string Hex(uint32_t v, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, static_cast<unsigned>(v));
    return buf;
}

// The reasons that name one string of the file: a library's path or alias, or the
// primary directory (which has no library number).
struct KpjStringField {
    const MessageId &wide;
    const MessageId &overrun;
    const MessageId &notClean;
};
const KpjStringField kPathField{kKpjPathWide, kKpjPathOverrun, kKpjPathNotClean};
const KpjStringField kAliasField{kKpjAliasWide, kKpjAliasOverrun, kKpjAliasNotClean};
const KpjStringField kDirectoryField{kKpjDirectoryWide, kKpjDirectoryOverrun, kKpjDirectoryNotClean};

constexpr uint32_t kNoEntry = 0xFFFFFFFF;

// The arguments of a string's reason: the library's number (none for the directory), then
// the rest.
std::vector<std::string> FieldArgs(uint32_t entry, std::vector<std::string> rest)
{
    if (entry != kNoEntry)
        rest.insert(rest.begin(), std::to_string(entry + 1));
    return rest;
}

// A bounds-checked cursor over the file. The first failure sticks: later reads give zeros
// and the message names the first problem.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool Failed() const { return m_error.has_value(); }
    const std::optional<Reason> &Error() const { return m_error; }
    size_t Offset() const { return m_pos; }
    size_t Remaining() const { return m_bytes.size() - m_pos; }

    void Fail(const MessageId &why, std::vector<std::string> args = {})
    {
        if (!m_error)
            m_error = Reason{why, std::move(args)};
    }

    uint32_t U8() { return Take(1) ? static_cast<uint8_t>(m_bytes[m_pos - 1]) : 0; }
    uint32_t U16()
    {
        if (!Take(2))
            return 0;
        return Byte(m_pos - 2) | Byte(m_pos - 1) << 8;
    }
    uint32_t U32()
    {
        if (!Take(4))
            return 0;
        return Byte(m_pos - 4) | Byte(m_pos - 3) << 8 | Byte(m_pos - 2) << 16 |
               Byte(m_pos - 1) << 24;
    }

    std::string_view Bytes(size_t n)
    {
        if (!Take(n))
            return {};
        return m_bytes.substr(m_pos - n, n);
    }

    // entry is the library the string belongs to, or kNoEntry for the primary directory;
    // both only name the string in a reason. The view is into the file's bytes.
    std::string_view String(uint32_t entry, const KpjStringField &field)
    {
        // The short form, which nearly every string of a project takes: one length byte
        // below 0xFF and that many bytes, all within the file.
        if (!Failed() && m_pos < m_bytes.size()) {
            const size_t n = Byte(m_pos);
            if (n < 0xFF && n < m_bytes.size() - m_pos) {
                m_pos += 1 + n;
                return std::string_view(m_bytes.data() + m_pos - n, n);
            }
        }
        const size_t start = m_pos;
        uint32_t n = U8();
        if (n == 0xFF) {
            n = U16();
            if (n == 0xFFFE) {
                Fail(field.wide, FieldArgs(entry, {std::to_string(start)}));
                return {};
            }
            if (n == 0xFFFF)
                n = U32();
        }
        if (Failed())
            return {};
        if (n > Remaining()) {
            Fail(field.overrun,
                 FieldArgs(entry, {std::to_string(start), std::to_string(n), std::to_string(Remaining())}));
            return {};
        }
        return Bytes(n);
    }

private:
    uint32_t Byte(size_t i) const { return static_cast<uint8_t>(m_bytes[i]); }

    bool Take(size_t n)
    {
        if (Failed())
            return false;
        if (n > Remaining()) {
            Fail(kKpjTruncated, {std::to_string(m_bytes.size())});
            return false;
        }
        m_pos += n;
        return true;
    }

    std::string_view m_bytes;
    size_t m_pos = 0;
    std::optional<Reason> m_error;
};

void ReadClassTag(Reader &in, uint32_t entry)
{
    const size_t at = in.Offset();
    const uint32_t tag = in.U16();
    if (in.Failed())
        return;
    const uint32_t expected = entry == 0 ? kNewClassTag : kClassRefTag;
    if (tag != expected) {
        in.Fail(kKpjClassTag, {std::to_string(entry + 1), Hex(tag, 4), std::to_string(at), Hex(expected, 4)});
        return;
    }
    if (entry != 0)
        return;
    const uint32_t schema = in.U16();
    const uint32_t nameLength = in.U16();
    if (in.Failed())
        return;
    if (schema != kSchema) {
        in.Fail(kKpjSchema, {std::to_string(schema), std::to_string(kSchema)});
        return;
    }
    if (nameLength != kClassName.size() || in.Remaining() < nameLength ||
        in.Bytes(nameLength) != kClassName) {
        if (!in.Failed())
            in.Fail(kKpjClassName);
    }
}

} // namespace

namespace {

// The most a string takes: the longest length prefix and its bytes.
constexpr size_t kMaxStringPrefix = 1 + 2 + 4;
constexpr size_t kClassRecordBytes = 2 + 2 + 2 + 16;

char *PutU16At(char *out, uint16_t v)
{
    out[0] = static_cast<char>(v & 0xFF);
    out[1] = static_cast<char>(v >> 8);
    return out + 2;
}

char *PutU32At(char *out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<char>((v >> shift) & 0xFF);
    return out;
}

// As PutString, into room the caller made.
char *PutStringAt(char *out, std::string_view s)
{
    const size_t n = s.size();
    if (n < 0xFF) {
        *out++ = static_cast<char>(n);
    } else if (n < 0xFFFE) {
        *out++ = static_cast<char>(0xFF);
        out = PutU16At(out, static_cast<uint16_t>(n));
    } else {
        *out++ = static_cast<char>(0xFF);
        out = PutU16At(out, 0xFFFF);
        out = PutU32At(out, static_cast<uint32_t>(n));
    }
    if (n != 0)
        std::memcpy(out, s.data(), n);
    return out + n;
}

} // namespace

void KpjEncoder::Begin(size_t count, size_t textBytes)
{
    m_out.clear();
    m_first = true;
    // Room for the whole file when textBytes is right; Add makes more when it is not.
    m_out.reserve(6 + kClassRecordBytes + count * (2 + 2 * kMaxStringPrefix + 4) + textBytes + kMaxStringPrefix);
    if (count < 0xFFFF) {
        PutU16(m_out, static_cast<uint16_t>(count));
    } else {
        PutU16(m_out, 0xFFFF);
        PutU32(m_out, static_cast<uint32_t>(count));
    }
}

void KpjEncoder::Add(std::string_view path, std::string_view alias, LibraryType type)
{
    const size_t most = kClassRecordBytes + 2 * kMaxStringPrefix + path.size() + alias.size() + 4;
    const size_t used = m_out.size();
    if (m_out.capacity() - used < most)
        m_out.reserve(std::max(m_out.capacity() * 2, used + most));
    // Written in place past the end, then the size set to what was written: no per-byte
    // growth checks.
    m_out.resize(used + most);
    char *out = m_out.data() + used;
    if (m_first) {
        out = PutU16At(out, kNewClassTag);
        out = PutU16At(out, kSchema);
        out = PutU16At(out, static_cast<uint16_t>(kClassName.size()));
        std::memcpy(out, kClassName.data(), kClassName.size());
        out += kClassName.size();
        m_first = false;
    } else {
        out = PutU16At(out, kClassRefTag);
    }
    out = PutStringAt(out, path);
    out = PutStringAt(out, alias);
    out = PutU32At(out, static_cast<uint32_t>(type));
    m_out.resize(static_cast<size_t>(out - m_out.data()));
}

std::string KpjEncoder::Finish(std::string_view primaryDirectory)
{
    PutString(m_out, primaryDirectory);
    return std::move(m_out);
}

std::string KpjWrite(const KpjProject &project)
{
    size_t textBytes = project.primaryDirectory.size();
    for (const KpjEntry &entry : project.entries)
        textBytes += entry.path.size() + entry.alias.size();
    KpjEncoder encoder;
    encoder.Begin(project.entries.size(), textBytes);
    for (const KpjEntry &entry : project.entries)
        encoder.Add(entry.path, entry.alias, entry.type);
    return encoder.Finish(project.primaryDirectory);
}

bool KpjReadEach(std::string_view bytes, KpjEntrySink &sink, std::string &directoryOut, std::optional<Reason> &reason,
                 KpjText text)
{
    Reader in(bytes);
    uint32_t count = in.U16();
    if (count == 0xFFFF)
        count = in.U32();
    // Every entry takes at least kMinEntryBytes and the directory at least one byte, so a
    // count the rest of the file cannot hold is refused before anything is allocated.
    if (!in.Failed() && count > 0 && (in.Remaining() < 1 || count > (in.Remaining() - 1) / kMinEntryBytes))
        in.Fail(kKpjCountTooLarge, {std::to_string(count), std::to_string(in.Remaining())});
    if (!in.Failed())
        sink.Reserve(count);
    for (uint32_t i = 0; i < count && !in.Failed(); ++i) {
        ReadClassTag(in, i);
        const std::string_view path = in.String(i, kPathField);
        const std::string_view alias = in.String(i, kAliasField);
        const auto type = static_cast<LibraryType>(static_cast<int32_t>(in.U32()));
        if (in.Failed())
            break;
        if (text == KpjText::Clean && !IsCleanText(path))
            in.Fail(kPathField.notClean, FieldArgs(i, {}));
        else if (text == KpjText::Clean && !IsCleanText(alias))
            in.Fail(kAliasField.notClean, FieldArgs(i, {}));
        if (in.Failed())
            break;
        sink.Add(path, alias, type);
    }
    const std::string_view directory = in.String(kNoEntry, kDirectoryField);
    if (!in.Failed() && text == KpjText::Clean && !IsCleanText(directory))
        in.Fail(kDirectoryField.notClean);

    if (in.Failed()) {
        reason = in.Error();
        return false;
    }
    directoryOut.assign(directory);
    return true;
}

bool KpjRead(std::string_view bytes, KpjProject &project, std::string &error, KpjText text)
{
    std::optional<Reason> reason;
    if (KpjRead(bytes, project, reason, text))
        return true;
    error = reason->English();
    return false;
}

bool KpjRead(std::string_view bytes, KpjProject &project, std::optional<Reason> &reason, KpjText text)
{
    // The entries are read into a list of their own, so a refused file leaves the project
    // it was given as it was. The count was checked against the file's size before the
    // first entry, and bounds what is reserved.
    class Records final : public KpjEntrySink {
    public:
        void Reserve(size_t count) override { entries.reserve(count); }
        void Add(std::string_view path, std::string_view alias, LibraryType type) override
        {
            entries.push_back(KpjEntry{std::string(path), std::string(alias), type});
        }
        std::vector<KpjEntry> entries;
    } records;
    std::string directory;
    const bool ok = KpjReadEach(bytes, records, directory, reason, text);
    if (!ok)
        return false;
    project.entries = std::move(records.entries);
    project.primaryDirectory = std::move(directory);
    return true;
}
