// kvmsgc: compiles a message source into a message file (.kmb) and, on request, the C
// header of its numbers.
//
//   kvmsgc [--header FILE.h] SOURCE OUTPUT.kmb
//
// Exit status 0 on success, 1 when the source has errors (each printed as file:line:
// problem; nothing is written), 2 for a usage or file error. Outputs are replaced
// atomically.
#include "kmbwriter.h"
#include "msgsource.h"

#include "framework/core/atomicfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const char kUsage[] = "usage: kvmsgc [--header FILE.h] SOURCE OUTPUT.kmb\n";

bool readWhole(const std::string &path, std::string &out)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Replaced atomically, with the mode a new file gets or the one of the file it replaces;
// false with the reason told.
bool writeAtomically(const std::string &path, const std::string &bytes)
{
    std::string error;
    if (WriteFileAtomically(path, bytes, error))
        return true;
    std::fprintf(stderr, "kvmsgc: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

std::string baseName(const std::string &path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// KVMSGC_ and the header's file name in capitals, other characters as '_'.
std::string guardFor(const std::string &headerPath)
{
    std::string guard = "KVMSGC_";
    for (char c : baseName(headerPath))
        guard += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A')
                 : ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) ? c
                                                                      : '_';
    return guard;
}

int fileError(const std::string &path, const char *what)
{
    std::fprintf(stderr, "kvmsgc: cannot %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::string header;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--header" && i + 1 < argc) {
            header = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::fputs(kUsage, stderr);
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    std::string text;
    if (!readWhole(files[0], text))
        return fileError(files[0], "read");
    std::vector<std::string> errors;
    kvmsgc::MsgSource source = kvmsgc::parseSource(text, files[0], errors);
    for (const std::string &e : errors)
        std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty())
        return 1;

    std::string image = kvmsgc::kmbImage(source);
    if (image.empty()) {
        std::fprintf(stderr, "%s: the texts pass the 2 GB that a message file can hold\n",
                     files[0].c_str());
        return 1;
    }
    if (!writeAtomically(files[1], image))
        return 2;
    if (!header.empty() && !writeAtomically(header, kvmsgc::headerText(text, baseName(files[0]), guardFor(header))))
        return 2;
    return 0;
}
