#pragma once
// The messages the project model raises, by identity (see framework/core/usermessage.h).
// Callers that answer a question by themselves (quondelctl, the unattended prompt) know it
// by its constant here.

#include "framework/core/usermessage.h"

// Opening and clearing a project.
inline constexpr MessageId kClearAllLibrariesQuestion{"Project", QT_TRANSLATE_NOOP("Project", "Clear all libraries?")};
inline constexpr MessageId kEditorWindowsOpenMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to open a new project because Plotvane windows are open")};
inline constexpr MessageId kEditorRefusedMessage{"Project",
                                                 QT_TRANSLATE_NOOP("Project", "Unable to change the project in Plotvane.")};
inline constexpr MessageId kProjectFileMissingMessage{"Project",
                                                      QT_TRANSLATE_NOOP("Project", "The project file %s does not exist")};
inline constexpr MessageId kProjectFileInaccessibleMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Could not access the project file %s.")};
inline constexpr MessageId kProjectFileEmptyMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "The project file %s is empty")};
inline constexpr MessageId kSetActiveProjectFailedMessage{"Project",
                                                          QT_TRANSLATE_NOOP("Project", "Unable to set active project")};

// The primary directory.
inline constexpr MessageId kBlankPrimaryMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "A blank Primary Directory string is not allowed")};
inline constexpr MessageId kControlCharacterPrimaryMessage{
    "Project",
    QT_TRANSLATE_NOOP("Project", "A Primary Directory with a line break or another control character is not allowed")};
// Argument: the directory. Answered Yes, No or Cancel.
inline constexpr MessageId kCreatePrimaryQuestion{
    "Project", QT_TRANSLATE_NOOP("Project", "Primary directory '%s' does not exist, create it?")};
inline constexpr MessageId kCreatePrimaryFailedMessage{"Project",
                                                       QT_TRANSLATE_NOOP("Project", "Unable to create directory '%s'")};

// The search order file plotvane.ini.
inline constexpr MessageId kSearchOrderUnreadableMessage{"Project",
                                                         QT_TRANSLATE_NOOP("Project", "Unable to read plotvane.ini")};
// Arguments: the directory and the reason.
inline constexpr MessageId kSearchOrderNoTemporaryMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to create temporary plotvane.ini file\nin %s: %s.")};
inline constexpr MessageId kSearchOrderIsLinkMessage{
    "Project",
    QT_TRANSLATE_NOOP("Project", "Unable to write plotvane.ini: %s is a symbolic link, which is not followed")};
inline constexpr MessageId kSearchOrderNotRegularMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to write plotvane.ini: %s is not a regular file")};
// Arguments: the file and the system's reason.
inline constexpr MessageId kSearchOrderNotReplaceableMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to write plotvane.ini: cannot replace %s: %s")};
inline constexpr MessageId kSearchOrderBackupUnreadableMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to write plotvane.ini: the backup plotvane.bak cannot be "
                                            "refreshed: cannot read %s: %s")};
// Argument: why the backup could not be written.
inline constexpr MessageId kSearchOrderBackupFailedMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to write plotvane.ini: the backup plotvane.bak cannot be refreshed: %s")};
inline constexpr MessageId kSearchOrderWriteFailedMessage{"Project",
                                                          QT_TRANSLATE_NOOP("Project", "Unable to write plotvane.ini: %s")};

// Migrating old projects.
inline constexpr MessageId kMigrationListUnreadableMessage{
    "Project", QT_TRANSLATE_NOOP("Project", "Unable to import projects from %s")};
// Arguments: the project's directory and the longest file name.
inline constexpr MessageId kMigrationNameTooLongMessage{
    "Project",
    QT_TRANSLATE_NOOP("Project", "Unable to import project %s: its project file would be longer than %s characters")};
// Arguments: the project's directory and the project file it becomes. Answered Yes or No.
inline constexpr MessageId kMigrationQuestion{"Project", QT_TRANSLATE_NOOP("Project", "Import project %s as %s?")};
