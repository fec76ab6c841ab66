#pragma once
// The project file (.kpj): the library search list and the primary directory, as plain
// records. The byte layout is given at the top of kpjfile.cpp.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/reason.h"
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


// Why a file is refused; the library's number counts from 1, offsets from 0.
inline constexpr MessageId kKpjTruncated{"Project", QT_TRANSLATE_NOOP("Project", "the file is truncated at byte %s")};
inline constexpr MessageId kKpjCountTooLarge{
    "Project", QT_TRANSLATE_NOOP("Project", "the file claims %s libraries but holds only %s bytes after the count")};
inline constexpr MessageId kKpjClassTag{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s has the class tag %s at byte %s where %s belongs")};
inline constexpr MessageId kKpjSchema{"Project",
                                      QT_TRANSLATE_NOOP("Project", "the class record has schema %s, expected %s")};
inline constexpr MessageId kKpjClassName{
    "Project", QT_TRANSLATE_NOOP("Project", "the class record does not name CPlotvaneLibrary")};
inline constexpr MessageId kKpjPathWide{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s path at byte %s is a wide-character string, which project "
                                            "files do not hold")};
inline constexpr MessageId kKpjAliasWide{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s alias at byte %s is a wide-character string, which project "
                                            "files do not hold")};
inline constexpr MessageId kKpjDirectoryWide{
    "Project", QT_TRANSLATE_NOOP("Project", "the primary directory at byte %s is a wide-character string, which "
                                            "project files do not hold")};
inline constexpr MessageId kKpjPathOverrun{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s path at byte %s claims %s bytes but only %s remain")};
inline constexpr MessageId kKpjAliasOverrun{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s alias at byte %s claims %s bytes but only %s remain")};
inline constexpr MessageId kKpjDirectoryOverrun{
    "Project", QT_TRANSLATE_NOOP("Project", "the primary directory at byte %s claims %s bytes but only %s remain")};
inline constexpr MessageId kKpjPathNotClean{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s path holds a line break or another control character")};
inline constexpr MessageId kKpjAliasNotClean{
    "Project", QT_TRANSLATE_NOOP("Project", "library %s alias holds a line break or another control character")};
inline constexpr MessageId kKpjDirectoryNotClean{
    "Project", QT_TRANSLATE_NOOP("Project", "the primary directory holds a line break or another control character")};

// Reads a whole file. On success project holds the file's libraries and primary directory;
// bytes after the directory are ignored. On failure project is unchanged and reason says
// why (one of the reasons above). Library paths, aliases and the directory with control
// characters are refused, unless the caller takes them as they are (the project check,
// which reports them).
enum class KpjText { Clean, Any };
bool KpjRead(std::string_view bytes, KpjProject &project, std::optional<Reason> &reason,
             KpjText text = KpjText::Clean);
// The same with the reason in English, for a caller that prints it.
bool KpjRead(std::string_view bytes, KpjProject &project, std::string &error, KpjText text = KpjText::Clean);

// The same reading, handing each library to a sink in search order instead of keeping a
// record of it. Reserve comes first, with a count the file's size bounds; Add's views are
// into bytes. On failure Add may have been called for the libraries before the fault (the
// caller drops them), directory is unchanged and reason says why, as above.
class KpjEntrySink {
public:
    virtual void Reserve(size_t count) = 0;
    virtual void Add(std::string_view path, std::string_view alias, LibraryType type) = 0;

protected:
    ~KpjEntrySink() = default;
};
bool KpjReadEach(std::string_view bytes, KpjEntrySink &sink, std::string &directory, std::optional<Reason> &reason,
                 KpjText text = KpjText::Clean);
