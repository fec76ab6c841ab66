// Test helpers for message files and typed data files: catching what the library raises.
#ifndef TESTS_KVLIB_KVMSGTEST_H
#define TESTS_KVLIB_KVMSGTEST_H

#include <kvlib/kverr.h>
#include <kvlib/kvtdir.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "kvtestenv.h"

namespace kvtest {

// What reached a handler frame: the first error's number and facility, the terse text of
// the whole chain, and the class of the raise.
struct Caught {
    bool caught = false;
    int number = 0;
    std::string facility;
    std::string text;
    int mask = 0;
};

template <class Body>
Caught catchIn(Body body)
{
    Caught c;
    kvErrProtect(kvErrClassAll, body, [&](kvErrT *chain, int raised) {
        c.caught = true;
        c.number = kvErrNumber(chain);
        c.facility = kvErrFacility(chain) ? kvErrFacility(chain) : "";
        c.text = kvErrText(chain, kvErrCntxT::StatusLine);
        c.mask = raised;
        kvErrRelease(chain);
    });
    return c;
}

// TDIR for the scope: the directory given (if any), then the build tree's data directory
// with the library's kvlib.kmb.
class LibMessagesOnTdir {
public:
    explicit LibMessagesOnTdir(const std::string &first = "")
        : tdir_("TDIR", (first.empty() ? "" : first + ";") + QUONDEL_DATA_DIR)
    {
        kvTdirReset();
    }
    ~LibMessagesOnTdir() { kvTdirReset(); }
    LibMessagesOnTdir(const LibMessagesOnTdir &) = delete;
    LibMessagesOnTdir &operator=(const LibMessagesOnTdir &) = delete;

private:
    ScopedEnv tdir_;
};

// What a run of the message compiler printed and its exit status.
struct Compiled {
    int status = -1;
    std::string output;
};

inline std::string shellQuote(const std::string &s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the compiler with the arguments; standard error and output together in output.
inline Compiled runCompiler(const std::string &arguments)
{
    Compiled result;
    std::string command = shellQuote(KVMSGC_PATH) + " " + arguments + " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return result;
    }
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        result.output.append(buf, n);
    int status = pclose(p);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Writes dir/<name>.msg and compiles it to dir/<name>.kmb (and dir/<name>.h).
inline Compiled compileMessages(const std::string &dir, const std::string &name,
                                const std::string &source)
{
    std::string base = dir + "/" + name;
    writeFile(base + ".msg", source);
    return runCompiler("--header " + shellQuote(base + ".h") + " " + shellQuote(base + ".msg") +
                       " " + shellQuote(base + ".kmb"));
}

// A message file written byte by byte, so that a test can make it as damaged as it needs.
// Offsets count after the prologue; kAuto stands for the value a sound file would hold.
struct KmbFile {
    static constexpr int64_t kAuto = INT64_MIN;
    struct Text {
        int32_t number;
        std::string bytes; // stored as they are: a sound text ends with its NUL
        int64_t offset = kAuto;
        int64_t length = kAuto;
    };

    int flags = 0x84; // bit 0 reversed byte order, bit 1 longs of 8 bytes
    int32_t magic = 66051, major = 1, minor = 0, patch = 0;
    std::optional<std::string> product, version; // stored with a NUL after them
    std::vector<Text> texts;
    std::size_t gap = 0; // bytes left between texts
    int64_t count = kAuto, indexOffset = kAuto;

    std::string bytes() const
    {
        std::string out;
        out.push_back(1);
        out.push_back(static_cast<char>(flags));
        std::string body;
        int32_t header[15] = {magic, major, minor, patch};
        std::size_t headerSize = 15 * longSize();
        body.resize(headerSize);
        auto putString = [&](const std::optional<std::string> &s, int slot) {
            if (!s)
                return;
            header[slot] = static_cast<int32_t>(body.size());
            put(body, static_cast<int64_t>(s->size() + 1), 2);
            body.append(s->c_str(), s->size() + 1);
        };
        putString(product, 6);
        putString(version, 7);
        std::vector<std::pair<int64_t, int64_t>> places;
        for (const Text &t : texts) {
            body.append(gap, '.');
            places.emplace_back(t.offset == kAuto ? static_cast<int64_t>(body.size()) : t.offset,
                                t.length == kAuto ? static_cast<int64_t>(t.bytes.size()) : t.length);
            body += t.bytes;
        }
        header[4] = static_cast<int32_t>(indexOffset == kAuto ? body.size() : indexOffset);
        put(body, count == kAuto ? static_cast<int64_t>(texts.size()) : count, longSize());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            put(body, texts[i].number, longSize());
            put(body, places[i].first, longSize());
            put(body, places[i].second, longSize());
        }
        std::string head;
        for (int32_t v : header)
            put(head, v, longSize());
        body.replace(0, headerSize, head);
        return out + body;
    }

private:
    std::size_t longSize() const { return flags & 2 ? 8 : 4; }
    // A little-endian item of the given size, reversed when the flags say so.
    void put(std::string &out, int64_t value, std::size_t size) const
    {
        std::string item;
        for (std::size_t i = 0; i < size; ++i)
            item.push_back(static_cast<char>((value >> (8 * (i < 8 ? i : 7))) & 0xFF));
        if (flags & 1)
            item = std::string(item.rbegin(), item.rend());
        out += item;
    }
};

} // namespace kvtest

#endif
