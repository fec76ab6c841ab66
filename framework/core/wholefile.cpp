#include "framework/core/wholefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "framework/core/documentfile.h"
#include "framework/core/textformat.h"

namespace {

FileReadReason TooLarge(std::int64_t maxBytes)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    return maxBytes % kMiB == 0 ? FileReadReason{kReadLargerThanMiB, {std::to_string(maxBytes / kMiB)}}
                                : FileReadReason{kReadLargerThanBytes, {std::to_string(maxBytes)}};
}

FileReadReason SystemReason(int number)
{
    return FileReadReason{kReadSystemReason, {std::strerror(number)}, number};
}

} // namespace

bool ReadWholeFile(const std::string &path, const WholeFileOptions &options, WholeFile &file, std::string &error)
{
    std::optional<FileReadReason> reason;
    const bool read = ReadWholeFile(path, options, file, reason);
    error = reason ? reason->English() : std::string();
    return read;
}

bool ReadWholeFile(const std::string &path, const WholeFileOptions &options, WholeFile &file,
                   std::optional<FileReadReason> &error)
{
    file.bytes.clear();
    error.reset();
    // O_NONBLOCK: a FIFO planted at the path must not hang the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (options.followSymlink ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        error = SystemReason(errno);
        return false;
    }
    if (::fstat(fd, &file.status) != 0) {
        error = SystemReason(errno);
    } else if (!S_ISREG(file.status.st_mode)) {
        error = FileReadReason{kReadNotRegular, {}};
    } else if (file.status.st_size > options.maxBytes) {
        error = TooLarge(options.maxBytes);
    } else {
        // Read straight into the result. The size is a hint only (the file may change
        // meanwhile): the room is one byte more, so that a file that grew is read on, and
        // it grows as needed up to one byte past the cap, which proves the file too large.
        const size_t cap = static_cast<size_t>(options.maxBytes);
        size_t used = 0;
        file.bytes.resize(std::min(static_cast<size_t>(file.status.st_size), cap) + 1);
        for (;;) {
            if (used == file.bytes.size()) {
                if (used > cap)
                    break;
                file.bytes.resize(std::min(used + std::max<size_t>(used, 65536), cap + 1));
            }
            const ssize_t got = ::read(fd, file.bytes.data() + used, file.bytes.size() - used);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = SystemReason(errno);
                break;
            }
            if (got == 0)
                break;
            used += static_cast<size_t>(got);
        }
        if (!error && used > cap)
            error = TooLarge(options.maxBytes);
        file.bytes.resize(used);
    }
    ::close(fd);
    if (error) {
        file.bytes.clear();
        file.bytes.shrink_to_fit();
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string &path, std::string &bytes, std::string &error)
{
    // Symbolic links are followed here; the status and errorNumber are dropped, and bytes ends up
    // empty on failure.
    WholeFile file;
    WholeFileOptions options;
    options.maxBytes = kDocumentFileMaxBytes;
    const bool ok = ReadWholeFile(path, options, file, error);
    bytes = std::move(file.bytes);
    return ok;
}
