// The typed data file reader on arbitrary files. The input is the file; its bytes after the
// prologue also choose a short program of reads and seeks, so that every item type, size
// conversion and sign fill meets damaged data. Errors raised are caught; nothing may read
// outside a buffer or leave a handle behind.
#include <kvlib/kvdufsb.h>
#include <kvlib/kverr.h>

#include "fuzzsupport.h"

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

std::string &inputPath()
{
    static std::string path;
    return path;
}

void removeInput()
{
    std::remove(inputPath().c_str());
    rmdir(inputPath().substr(0, inputPath().rfind('/')).c_str());
}

// The library's messages (for the errors' texts) from the build tree beside the fuzzer.
void findLibraryMessages(const char *argv0)
{
    if (std::getenv("TDIR"))
        return;
    std::string exe = argv0;
    std::string dir = exe.rfind('/') == std::string::npos ? "." : exe.substr(0, exe.rfind('/'));
    setenv("TDIR", (dir + "/../data").c_str(), 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    findLibraryMessages((*argv)[0]);
    const char *base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/fuzzdufsbXXXXXX";
    check(mkdtemp(dir.data()) != nullptr);
    inputPath() = dir + "/input.bin";
    std::atexit(removeInput);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = std::fopen(inputPath().c_str(), "wb");
    check(f != nullptr);
    check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);

    kvDufsBT *h = nullptr;
    guarded([&] { h = kvDufsBFopen(inputPath().c_str(), "r"); });
    if (!h)
        return 0;
    check(kvDufsBSize(h) == static_cast<long>(size) - 2);

    // Each program byte: bits 0-2 the type (bit 7 makes it an unknown one, or for type 0 a
    // positioned read), bits 3-5 the count, bit 6 signed; a count of 7 seeks instead.
    alignas(16) unsigned char buf[8 * 16 + 256];
    for (size_t i = 2; i < size && i < 2 + 24; ++i) {
        uint8_t op = data[i];
        int type = (op & 7) + (op & 0x80 ? 8 : 0);
        long count = (op >> 3) & 7;
        int isSigned = (op >> 6) & 1;
        guarded([&] {
            if (count == 7) {
                long offset = static_cast<long>(data[(i + 1) % size]) - 8;
                kvDufsBSeek(h, offset, op % 3);
                return;
            }
            if (type == 8) { // a positioned read instead of an unknown type
                long n = count * 16;
                long got = kvDufsBReadAt(h, buf, n, static_cast<long>(data[(i + 1) % size]) - 8);
                check(got >= -1 && got <= n);
                return;
            }
            long got = kvDufsBRead(h, buf, count, type, isSigned);
            check(got >= 0 && got <= (type == kvDufsBString ? 1 : count));
            if (type == kvDufsBString && got == 1)
                check(std::strlen(reinterpret_cast<char *>(buf)) < 256);
        });
    }
    kvDufsBClose(h);
    return 0;
}
