#pragma once
// The messages archive.exe raises, by identity (see framework/core/usermessage.h).

#include "framework/core/usermessage.h"

inline constexpr MessageId kArchiveNameMessage{
    "Archive", QT_TRANSLATE_NOOP("Archive", "The archive's name must end in .tar.gz, .tgz or .zip.")};
// Argument: why (the archiver's reason).
inline constexpr MessageId kArchiveFailedMessage{"Archive",
                                                 QT_TRANSLATE_NOOP("Archive", "Unable to archive the project: %s")};
// Argument: the directories left out, each on a line of its own with its reason.
inline constexpr MessageId kArchiveSkippedMessage{
    "Archive",
    QT_TRANSLATE_NOOP("Archive", "The archive was written without these directories, which could not be read:%s")};
// Argument: why the project could not be read.
inline constexpr MessageId kArchiveProjectUnreadableMessage{"Archive",
                                                            QT_TRANSLATE_NOOP("Archive", "Unable to archive: %s")};
