#pragma once
// Reading a document's file whole, and the framework's messages when a document file
// cannot be read or written (the first %s is the path, the second the reason).

#include <cstdint>
#include <string>

#include "framework/core/usermessage.h"

// No document file is larger; a bigger one is refused before anything is allocated.
constexpr std::int64_t kDocumentFileMaxBytes = std::int64_t{512} * 1024 * 1024;

inline constexpr MessageId kDocumentOpenFailure{"Framework",
                                               QT_TRANSLATE_NOOP("Framework", "Unable to open the project file %s: %s.")};
inline constexpr MessageId kDocumentSaveFailure{"Framework",
                                               QT_TRANSLATE_NOOP("Framework", "Unable to save the project file %s: %s.")};
// Asked before a save replaces a file that another program changed (%s: the path).
inline constexpr MessageId kDocumentChangedQuestion{
    "Framework", QT_TRANSLATE_NOOP("Framework", "The project file %s was changed by another program. Replace it "
                                                "with the project shown here?")};
// A save that waited its time for a file another program holds locked (%s: the path).
inline constexpr MessageId kDocumentLockedFailure{
    "Framework",
    QT_TRANSLATE_NOOP("Framework", "Unable to save the project file %s: the project file is locked by another program.")};
// The reason when a document refuses a file's contents without saying why.
inline constexpr MessageId kDocumentNotProjectFile{"Framework",
                                                   QT_TRANSLATE_NOOP("Framework", "the file is not a valid project file")};
// The reason in it, for callers that put it into a message of their own.
extern const char *const kDocumentLockedReason;

// The whole regular file at path, at most kDocumentFileMaxBytes; otherwise false and the
// reason (one line, no trailing period) in error. (wholefile.cpp; see wholefile.h for the
// general form.)
bool ReadWholeFile(const std::string &path, std::string &bytes, std::string &error);
