#pragma once
// The project file (.kpj): the library search list and the primary directory, as plain
// records. The byte layout is given at the top of kpjfile.cpp.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "project/librarytype.h"

// One library of the file, in search order.
struct KpjEntry {
    std::string path;
    std::string alias;
    LibraryType type = LibReadonly;
};

struct KpjProject {
    std::vector<KpjEntry> entries;
    std::string primaryDirectory;
};

// The whole file for this project.
std::string KpjWrite(const KpjProject &project);

// The same bytes, encoded straight from a caller's own list without a copy of it: Begin
// with the number of libraries and the bytes their paths and aliases hold (an estimate
// only sizes the buffer), Add each in search order, then Finish with the primary directory.
class KpjEncoder {
public:
    void Begin(size_t count, size_t textBytes);
    void Add(std::string_view path, std::string_view alias, LibraryType type);
    std::string Finish(std::string_view primaryDirectory);

private:
    std::string m_out;
    bool m_first = true;
};


// Reads a whole file. On success project holds the file's libraries and primary directory;
// bytes after the directory are ignored. On failure project is unchanged and error says
// why in one line. Library paths, aliases and the directory with control characters are
// refused, unless the caller takes them as they are (the project check, which reports them).
enum class KpjText { Clean, Any };
bool KpjRead(std::string_view bytes, KpjProject &project, std::string &error, KpjText text = KpjText::Clean);

// The same reading, handing each library to a sink in search order instead of keeping a
// record of it. Reserve comes first, with a count the file's size bounds; Add's views are
// into bytes. On failure Add may have been called for the libraries before the fault (the
// caller drops them), directory is unchanged and error says why, as above.
class KpjEntrySink {
public:
    virtual void Reserve(size_t count) = 0;
    virtual void Add(std::string_view path, std::string_view alias, LibraryType type) = 0;

protected:
    ~KpjEntrySink() = default;
};
bool KpjReadEach(std::string_view bytes, KpjEntrySink &sink, std::string &directory, std::string &error,
                 KpjText text = KpjText::Clean);
