#pragma once
// The single running instance. The running program owns the bus name Korvalent.Document;
// a start that finds it owned hands its command line over through the document's members,
// asks the running instance to bring its window forward, and ends.
//
// Besides the document (Korvalent.Document at /Korvalent/Document) the running instance
// serves Korvalent.MainWindow at /Korvalent/MainWindow with one member, Activate(s token):
// show the main window (restored when minimised), raise and activate it. token is the
// desktop's activation token of the start that hands over (XDG_ACTIVATION_TOKEN, or
// DESKTOP_STARTUP_ID), so that the desktop lets the running window come forward; it may be
// empty.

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

// The member a start hands over, by the words of its command line: RunTutorial(name),
// EditLibraries(), RunWizard(false), Open(file), in that order; none for an empty line.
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

// Hands the command line over: Activate with the token, then the member (its reply is not
// awaited: a member may run a window for as long as the user likes), then a round trip that
// makes sure the call has reached the running instance before this start ends. False, with
// the bus's reason in error, when the running instance cannot be reached.
bool ForwardToRunningInstance(const QDBusConnection &bus, const CCommandLine &commandLine, const QString &token,
                              std::string &error);
