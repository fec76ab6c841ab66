#pragma once
// The single running instance. The running program owns the bus name Korvalent.Document;
// a start that finds it owned hands its command line over through the document's members,
// asks the running instance to bring its window forward, and ends.
//
// Besides the document (Korvalent.Document at /Korvalent/Document) the running instance
// serves Korvalent.MainWindow at /Korvalent/MainWindow with two members:
// - Activate(s token): show the main window (restored when minimised), raise and activate
//   it. token is the desktop's activation token of the start that hands over
//   (XDG_ACTIVATION_TOKEN, or DESKTOP_STARTUP_ID), so that the desktop lets the running
//   window come forward; it may be empty.
// - HandOver(s member, s argument): the command line, as the document member it stands
//   for (Open with the absolute file, EditLibraries, RunWizard, RunTutorial with the
//   tutorial's name). It goes through the document's gate (documentgate.h): it waits while
//   a modal window is up, and Open asks the save question of unsaved changes. Open is
//   answered when the project is open, or with kHandOverError and the reason it is not; a
//   window is answered as it opens.

#include <optional>
#include <string>

#include <QDBusConnection>
#include <QString>
#include <QVariantList>

class CCommandLine;

constexpr const char *kMainWindowObjectPath = "/Korvalent/MainWindow";
constexpr const char *kMainWindowInterface = "Korvalent.MainWindow";
// The longest activation token passed on.
constexpr int kMaxActivationToken = 1024;
// The error of a hand-over that was not done; its text is the reason.
constexpr const char *kHandOverError = "Korvalent.MainWindow.Error.Failed";
// How long a start waits for its hand-over to be answered: as long as the running
// instance's dialog and the save question take (the bus's longest wait).
constexpr int kHandOverWaitMs = 0x7fffffff;

// The member a start hands over, by the words of its command line: RunTutorial(name),
// EditLibraries(), RunWizard(false), Open(file), in that order; none for an empty line. A
// relative file is made absolute from the current directory.
struct HandOverCall {
    int dispatchId = 0;
    QString member;
    QVariantList arguments;
};
std::optional<HandOverCall> HandOverCallFor(const CCommandLine &commandLine);

// Whether Korvalent.Document has an owner on the bus.
bool IsInstanceRunning(const QDBusConnection &bus);

// The activation token of this start from its environment ("" when there is none, or when
// it is not printable text of at most kMaxActivationToken characters).
QString ActivationTokenFromEnvironment();

// Hands the command line over: Activate with the token, then HandOver with the member,
// waiting for its answer (an empty line: a round trip, so that the activation has arrived
// before this start ends). False with the reason in error when the running instance cannot
// be reached (handOverError false) or did not do what was handed over (handOverError true).
bool ForwardToRunningInstance(const QDBusConnection &bus, const CCommandLine &commandLine, const QString &token,
                              std::string &error, bool &handOverError);
