#pragma once
// The messages the application object raises, by identity (see framework/core/usermessage.h).

#include "framework/core/usermessage.h"

// String 100: the session bus cannot be reached.
inline constexpr MessageId kAutomationFailedMessage{
    "App", QT_TRANSLATE_NOOP("App", "OLE initialization failed.  Make sure that the OLE libraries are the correct version.")};
// What a start without a session bus shows and writes to standard error: string 100 and
// what is missing.
inline constexpr MessageId kNoSessionBusMessage{
    "App", QT_TRANSLATE_NOOP("App", "OLE initialization failed.  Make sure that the OLE libraries are the correct version.\n"
                                    "No D-Bus session bus was found: DBUS_SESSION_BUS_ADDRESS is not set, or no bus answers at it.")};

// A wizard or the tutorial cannot run while the editor has schematics open.
inline constexpr MessageId kCloseSchematicsForWizardMessage{
    "App", QT_TRANSLATE_NOOP("App", "Please close all schematics in Plotvane before running the Wizard.")};
inline constexpr MessageId kCloseSchematicsForTutorialMessage{
    "App", QT_TRANSLATE_NOOP("App", "Please close all schematics in Plotvane and then run the tutorial.")};

// The Command text could not be split into a program and its arguments.
inline constexpr MessageId kUnmatchedQuoteMessage{
    "App", QT_TRANSLATE_NOOP("App", "Error executing program\n"
                                    "The program text has an unmatched quote or ends in a backslash.")};
// The Command program or the archiver could not be started. Argument: the system's reason.
inline constexpr MessageId kCommandStartFailedMessage{"App",
                                                      QT_TRANSLATE_NOOP("App", "Error executing program\n%s")};
inline constexpr MessageId kArchiveStartFailedMessage{
    "App", QT_TRANSLATE_NOOP("App", "Error executing program archive.exe\n%s")};
