// Files and directories: presence tests, status, removal, copying, creation and
// temporary files.
#include <kvlib/kvfile.h>
#include <kvlib/kvpath.h>
#include <kslib/ksxfer.h>

#include "kvcopyrange.h"
#include "kvpathint.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies a path of at most kvPathMax characters into a buffer of kvPathBufSize bytes.
bool copyPath(const char *path, char *out)
{
    std::size_t n = strnlen(path, kvPathMax + 1);
    if (n > kvPathMax)
        return false;
    std::memcpy(out, path, n);
    out[n] = '\0';
    return true;
}

void dropClosingSeparator(char *path)
{
    std::size_t n = std::strlen(path);
    if (n > 1 && path[n - 1] == '/')
        path[n - 1] = '\0'; // the root keeps its separator
}

bool denied(int error)
{
    return error == EACCES || error == EPERM;
}

// Seconds since the epoch as the local clock shows them.
long localSeconds(time_t t)
{
    struct tm local;
    if (!localtime_r(&t, &local))
        return static_cast<long>(t);
    return static_cast<long>(t + local.tm_gmtoff);
}

// Deletes a partly written copy; only a plain file is ever deleted (never /dev/full).
void discardCopy(FILE *out, const char *path)
{
    struct stat st;
    bool plain = fstat(fileno(out), &st) == 0 && S_ISREG(st.st_mode);
    std::fclose(out);
    if (plain)
        std::remove(path);
}

// Moves what the kernel can copy by itself (plain files of a known size, on file systems and
// kernels that allow it) and leaves both streams where it stopped. ksXfer then copies the
// rest: after a refusal or a fault all of it, so that a fault is met and reported by the
// block copy just as without this step; after a full copy only what the source has gained
// since its size was read, normally nothing, which its first read finds. A source whose
// size says nothing (such as /proc files, which show 0) goes to ksXfer whole.
int copyInKernel(FILE *in, FILE *out, const struct stat &from)
{
    if (!S_ISREG(from.st_mode) || from.st_size <= 0)
        return kvOk;
    if (kvCopyInKernel(fileno(in), fileno(out), from.st_size) == 0)
        return kvOk;
    // The descriptors moved on beneath the unused streams: the streams take up their offsets.
    off_t inAt = lseek(fileno(in), 0, SEEK_CUR);
    if (inAt < 0 || fseeko(in, inAt, SEEK_SET) != 0)
        return kvNotFound;
    off_t outAt = lseek(fileno(out), 0, SEEK_CUR);
    if (outAt < 0 || fseeko(out, outAt, SEEK_SET) != 0)
        return kvWriteFailed;
    return kvOk;
}

} // namespace

int kvFileTest(const char *path, int kind)
{
    if (!path)
        return kvBadArg;
    if (std::strpbrk(path, "*?"))
        return kvNotFound;

    // The object's absolute path: its directory made absolute, then its name.
    char relative[kvPathBufSize];
    if (std::size_t len = kvPathPlainLength(path))
        std::memcpy(relative, path, len + 1);
    else if (kvPathRecompose(path, relative) != kvOk)
        return kvBadArg;
    const char *slash = std::strrchr(relative, '/');
    const char *name = slash ? slash + 1 : relative;
    char dir[kvPathBufSize];
    std::memcpy(dir, relative, static_cast<std::size_t>(name - relative));
    dir[name - relative] = '\0';
    char object[kvPathBufSize];
    int rc = kvPathFull(dir, object);
    if (rc != kvOk)
        return rc;
    bool closed = kvPathEndsWith(object, '/');
    if (std::strlen(object) + (closed ? 0 : 1) + std::strlen(name) > kvPathMax)
        return kvBadArg;
    if (!closed)
        std::strcat(object, "/");
    std::strcat(object, name);

    if (!*name) {
        if (kind == kvKindFile)
            return kvBadArg;
        kind = kvKindDir;
        if (std::strcmp(object, "/") == 0)
            return kvOk;
    }
    // Every object with a status is present, whatever its time stamp (archives and
    // package stores keep files dated at the epoch).
    int found;
    if (kvFileStat(object, nullptr, nullptr, &found) != kvOk)
        return kvNotFound;
    if ((kind == kvKindDir || kind == kvKindFile) && kind != found)
        return kvNotFound;
    return kvOk;
}

int kvFileTestFull(const char *path, int kind, char *out)
{
    if (kvFileTest(path, kind) != kvOk)
        return kvNotFound;
    return kvPathFull(path, out);
}

int kvFileExists(const char *path)
{
    return kvFileTest(path, kvKindFile) == kvOk;
}

int kvFileStat(const char *path, long *mtime, long *size, int *kind)
{
    if (!path)
        return kvBadArg;
    char query[kvPathBufSize];
    if (!copyPath(path, query))
        return kvBadArg;
    // "dir/.." is the parent here, and "x.." a name of its own: both are asked as written.
    dropClosingSeparator(query);
    struct stat st;
    if (stat(query, &st) != 0)
        return kvNotFound;
    if (mtime)
        *mtime = localSeconds(st.st_mtime);
    if (size)
        *size = static_cast<long>(st.st_size);
    if (kind)
        *kind = S_ISDIR(st.st_mode) ? kvKindDir : kvKindFile;
    return kvOk;
}

int kvFileRemove(const char *path, int kind)
{
    if (!path)
        return kvBadArg;
    char target[kvPathBufSize];
    if (!copyPath(path, target))
        return kvBadArg;
    if (kind != kvKindFile)
        dropClosingSeparator(target);
    // lstat: a symbolic link is removed itself, even when it points nowhere.
    struct stat st;
    if (lstat(target, &st) != 0)
        return denied(errno) ? kvRefused : kvNotFound;
    if (!S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) &&
        faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0)
        return kvRefused; // a read-only file is protected
    int done = kind == kvKindFile ? unlink(target) : rmdir(target);
    if (done != 0)
        return denied(errno) ? kvRefused : kvNotFound;
    return kvOk;
}

int kvFileCopy(const char *src, const char *dst)
{
    if (!src || !dst)
        return kvBadArg;
    FILE *in = std::fopen(src, "rbe");
    if (!in)
        return kvNotFound;
    struct stat from;
    if (fstat(fileno(in), &from) != 0 || S_ISDIR(from.st_mode)) {
        std::fclose(in);
        return kvNotFound;
    }
    // Opening the source itself for writing would empty it before it is read.
    struct stat to;
    if (stat(dst, &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        std::fclose(in);
        return kvNotFound;
    }
    FILE *out = std::fopen(dst, "wbe");
    if (!out) {
        std::fclose(in);
        return kvNotFound;
    }
    // ksXfer moves whole blocks: without stream buffers each block is one read and one write
    // straight between the files and its own buffer, never copied through stdio's.
    std::setvbuf(in, nullptr, _IONBF, 0);
    std::setvbuf(out, nullptr, _IONBF, 0);
    posix_fadvise(fileno(in), 0, 0, POSIX_FADV_SEQUENTIAL);

    int rc = copyInKernel(in, out, from);
    if (rc == kvOk)
        rc = ksXfer(in, out);
    // ksXfer ends quietly at a read error; an incomplete copy is not a copy.
    bool readFailed = std::ferror(in) != 0;
    std::fclose(in);
    if (rc == 0 && std::fflush(out) != 0)
        rc = kvWriteFailed; // buffered data that did not reach the file
    if (rc != 0 || readFailed) {
        discardCopy(out, dst);
        return rc != 0 ? rc : kvNotFound;
    }

    const struct timespec times[2] = {from.st_atim, from.st_mtim};
    bool timed = futimens(fileno(out), times) == 0;
    if (std::fclose(out) != 0) {
        std::remove(dst);
        return kvWriteFailed;
    }
    return timed ? kvOk : kvNotFound;
}

int kvFileCreate(const char *path, int kind)
{
    if (!path)
        return kvBadArg;
    char target[kvPathBufSize];
    if (!copyPath(path, target))
        return kvBadArg;
    if (kind == kvKindDir) {
        if (!*target)
            return kvEmptyPath;
        dropClosingSeparator(target);
        mkdir(target, 0777); // the test below decides: an existing directory is success
        return kvFileTest(target, kvKindDir) == kvOk ? kvOk : kvRefused;
    }
    FILE *f = std::fopen(target, "w+be");
    if (!f)
        f = std::fopen(target, "wbe");
    if (!f)
        return kvCannotCreate;
    std::fclose(f);
    return kvFileTest(target, kvKindFile) == kvOk ? kvOk : kvRefused;
}

int kvFileTempName(char *dir)
{
    if (!dir)
        return kvBadArg;
    // Worked on in a copy: the caller's buffer receives a path only when a file was made.
    char name[kvPathBufSize];
    if (!copyPath(dir, name))
        return kvBadArg;
    int rc = kvPathFullInPlace(name);
    if (rc != kvOk)
        return rc;
    rc = kvFileTest(name, kvKindDir);
    if (rc != kvOk)
        return rc;
    if (std::strlen(name) >= 246)
        return kvBadArg;
    if (!kvPathEndsWith(name, '/'))
        std::strcat(name, "/");
    std::strcat(name, "kvXXXXXX");
    // mkstemp picks the name and creates the file in one step (O_EXCL), so nobody can
    // slip in a file or link of the same name in between.
    int fd = mkstemp(name);
    if (fd < 0)
        return errno == EEXIST ? kvNotFound : kvCannotCreate;
    close(fd);
    std::strcpy(dir, name);
    return kvFileTest(name, kvKindFile) == kvOk ? kvOk : kvRefused;
}
