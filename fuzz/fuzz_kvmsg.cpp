// The message file reader on arbitrary files. The input is written as a .kmb file found
// along TDIR and opened (with or without a version test, chosen by its last byte); then
// the numbers of the index, as far as the input holds them, and a few others are looked
// up, and every text found is formatted and built into an error. A text is formatted with
// 64 pointers to one string, so texts with more than 48 conversions or stars are skipped.
// Errors raised are caught; nothing may read outside a buffer or allocate beyond the file.
#include <kvlib/kverr.h>
#include <kvlib/kvmsg.h>
#include <kvlib/kvtdir.h>

#include "fuzzsupport.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using fuzz::check;
using fuzz::guarded;

const char kName[] = "fuzzinput";
const char kString[] = "fuzz-string-argument";

std::string &inputDir()
{
    static std::string dir;
    return dir;
}

std::string inputPath()
{
    return inputDir() + "/" + kName + ".kmb";
}

void removeInput()
{
    std::remove(inputPath().c_str());
    rmdir(inputDir().c_str());
}

int keep(void *data, const char *text)
{
    *static_cast<std::string *>(data) = text;
    return 1;
}

int generate(kvMsgFileT *f, int number, ...)
{
    std::string text;
    va_list ap;
    va_start(ap, number);
    int result = kvMsgGenerateVa(f, number, keep, &text, ap);
    va_end(ap);
    return result;
}

bool safeToFormat(const std::string &text)
{
    size_t consumers = 0;
    for (char c : text)
        consumers += c == '%' || c == '*';
    return consumers <= 48;
}

int32_t longAt(const uint8_t *data, size_t size, size_t offset)
{
    int32_t v = 0;
    if (offset + 4 <= size)
        std::memcpy(&v, data + offset, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const char *base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/fuzzmsgXXXXXX";
    check(mkdtemp(dir.data()) != nullptr);
    inputDir() = dir;
    std::atexit(removeInput);
    // The input first, then the library's messages from the build tree beside the fuzzer.
    std::string exe = (*argv)[0];
    std::string exeDir = exe.rfind('/') == std::string::npos ? "." : exe.substr(0, exe.rfind('/'));
    const char *tdir = std::getenv("TDIR");
    setenv("TDIR", (dir + ";" + (tdir ? tdir : exeDir + "/../data")).c_str(), 1);
    kvTdirReset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *out = std::fopen(inputPath().c_str(), "wb");
    check(out != nullptr);
    check(std::fwrite(data, 1, size, out) == size);
    std::fclose(out);

    bool tested = size > 0 && (data[size - 1] & 1);
    kvMsgFileT *f = nullptr;
    guarded([&] {
        f = tested ? kvMsgFileOpen(kName, "kvlib", "5.0", "1.0.0", "99.0.0")
                   : kvMsgFileOpen(kName, nullptr, nullptr, nullptr, nullptr);
    });
    if (!f)
        return 0;

    // The index as the input holds it (native long items), then a few numbers around.
    int32_t numbers[16] = {1, 2, 5, 7, 10, 100, 1001, -1};
    int count = 8;
    size_t index = static_cast<size_t>(longAt(data, size, 2 + 16)) + 2;
    for (int i = 0; i < 8 && index < size; ++i)
        numbers[count++] = longAt(data, size, index + 4 + 12 * i);
    for (int i = 0; i < count; ++i) {
        std::string text;
        guarded([&] { kvMsgText(f, numbers[i], keep, &text); });
        if (text.empty() || !safeToFormat(text))
            continue;
        const char *s = kString;
        guarded([&] { generate(f, numbers[i], KV_ARGS64(s)); });
        guarded([&] { kvErrRelease(kvErrBuild("fuzz", f, numbers[i], KV_ARGS64(s))); });
    }
    kvMsgFileClose(f);
    return 0;
}
