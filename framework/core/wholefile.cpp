#include "framework/core/wholefile.h"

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
        // The size is a hint only (the file may change meanwhile); reading stops at the cap.
        file.bytes.reserve(static_cast<size_t>(file.status.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                error = SystemReason(errno);
                break;
            }
            if (got == 0)
                break;
            if (file.bytes.size() + static_cast<size_t>(got) > static_cast<size_t>(options.maxBytes)) {
                error = TooLarge(options.maxBytes);
                break;
            }
            file.bytes.append(buffer, static_cast<size_t>(got));
        }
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
    WholeFile file;
    WholeFileOptions options;
    options.maxBytes = kDocumentFileMaxBytes;
    const bool ok = ReadWholeFile(path, options, file, error);
    bytes = std::move(file.bytes);
    return ok;
}
