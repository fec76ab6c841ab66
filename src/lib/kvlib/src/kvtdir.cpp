// The TDIR search: suite files are looked for next to the current directory first, then
// along the ';'-separated TDIR list, and last along the program's fall-back list (the data
// directories of its installation), trying the version subdirectory before each place.
//
// The list is built lazily from TDIR at the first lookup after start or kvTdirReset. Each
// installation directory is tested for existence once per list: a directory created later
// is not seen until the list is rebuilt.
#include <kvlib/kvexit.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvstr.h>
#include <kvlib/kvtdir.h>

#include <cstring>

namespace {

enum class DirState { Untested, Present, Missing };

struct TdirElement {
    TdirElement *next;
    char *directory; // own copy
    DirState state;
};

TdirElement *tdirList = nullptr;
TdirElement **tdirTail = &tdirList;
bool tdirOutOfDate = true;
// Set by the program (kvTdirSetFallback); kept across resets.
char fallbackList[kvTdirFallbackMax + 1] = "";

void releaseList(void *)
{
    TdirElement *element = tdirList;
    while (element) {
        TdirElement *next = element->next;
        kvMemFree(element->directory);
        kvMemFree(element);
        element = next;
    }
    tdirList = nullptr;
    tdirTail = &tdirList;
}

void appendElement(const char *directory)
{
    if (!tdirList)
        kvExitHandler(releaseList, nullptr);
    size_t length = std::strlen(directory) + 1;
    auto *element = static_cast<TdirElement *>(kvMemAlloc(sizeof(TdirElement), "Tdir Element"));
    element->next = nullptr;
    element->directory = static_cast<char *>(kvMemAlloc(length, "Tdir Element"));
    std::memcpy(element->directory, directory, length);
    element->state = DirState::Untested;
    *tdirTail = element;
    tdirTail = &element->next;
}

// Appends the entries of a ';'-separated list, each preceded by its version subdirectory.
void appendEntries(const char *list)
{
    char entry[kvPathBufSize];
    for (const char *rest = kvStrToken(list, entry, kvPathMax + 1, ";"); rest;
         rest = kvStrToken(rest, entry, kvPathMax + 1, ";")) {
        char versioned[kvPathBufSize + 1]; // kvPathAddDir may reach kvPathMax + 1 characters
        std::strcpy(versioned, entry);
        if (kvPathAddDir(versioned, KV_TDIR_VERSION) == kvOk)
            appendElement(versioned);
        appendElement(entry);
    }
}

void buildListIfNeeded()
{
    if (!tdirOutOfDate)
        return;
    tdirOutOfDate = false;

    char tdir[kvPathBufSize];
    if (kvGetEnvCopy("TDIR", tdir) == kvOk)
        appendEntries(tdir);
    appendEntries(fallbackList);
}

// A name split into its directory and the file name after it. The file name is composed
// again whole, as written, so that names ending in a dot keep it and no empty extension
// is counted against the length limit.
struct SplitName {
    char drive[kvPathBufSize];
    char dir[kvPathBufSize + 1];
    const char *file;
};

bool splitName(const char *name, SplitName &parts)
{
    if (!name || kvPathSplit(name, parts.drive, parts.dir, nullptr, nullptr) != kvOk)
        return false;
    parts.file = name + std::strlen(parts.dir);
    return true;
}

bool elementPresent(TdirElement &element)
{
    if (element.state == DirState::Untested)
        element.state = kvFileTest(element.directory, kvKindDir) == kvOk ? DirState::Present
                                                                          : DirState::Missing;
    return element.state == DirState::Present;
}

} // namespace

int kvTdirSearch(const char *name, int kind, char *out)
{
    if (!out)
        return kvBadArg;
    SplitName parts;
    if (!splitName(name, parts))
        return kvRefused;
    buildListIfNeeded();

    for (TdirElement *element = tdirList; element; element = element->next) {
        if (!elementPresent(*element))
            continue;
        char joined[kvPathBufSize + 1];
        std::strcpy(joined, element->directory);
        if (kvPathAddDir(joined, parts.dir) != kvOk)
            continue;
        char candidate[kvPathBufSize];
        if (kvPathMake(candidate, parts.drive, joined, parts.file, nullptr) == kvOk &&
            kvFileTestFull(candidate, kind, out) == kvOk)
            return kvOk;
    }
    return kvNotFound;
}

int kvTdirFind(const char *name, int kind, char *out)
{
    if (!out)
        return kvBadArg;
    buildListIfNeeded();
    SplitName parts;
    if (!splitName(name, parts))
        return kvRefused;

    char versioned[kvPathBufSize + 1];
    std::strcpy(versioned, parts.dir);
    char candidate[kvPathBufSize];
    if (kvPathAddDir(versioned, KV_TDIR_VERSION) == kvOk &&
        kvPathMake(candidate, parts.drive, versioned, parts.file, nullptr) == kvOk &&
        kvFileTestFull(candidate, kind, out) == kvOk)
        return kvOk;

    if (kvFileTestFull(name, kind, out) == kvOk)
        return kvOk;

    std::strcpy(out, name); // the split succeeded, so the name fits
    if (parts.dir[0] == '/' || parts.drive[0])
        return kvNotFound; // absolute names are not searched further
    return kvTdirSearch(name, kind, out) == kvOk ? kvOk : kvNotFound;
}

int kvTdirFindFile(const char *name, char *out)
{
    return kvTdirFind(name, kvKindFile, out);
}

int kvTdirSetFallback(const char *list)
{
    const char *value = list ? list : "";
    const size_t length = std::strlen(value);
    if (length > kvTdirFallbackMax)
        return kvRefused;
    std::memcpy(fallbackList, value, length + 1);
    kvTdirReset();
    return kvOk;
}

void kvTdirReset(void)
{
    tdirOutOfDate = true;
    releaseList(nullptr);
    kvExitHandlerRemove(releaseList, nullptr);
}
