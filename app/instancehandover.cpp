/*
 * Turns a second start into D-Bus calls on the instance that owns the service name. The command
 * line is reduced to at most one member with its argument, and the forwarding first activates the
 * running window, then sends that member through HandOver and blocks for its answer. A start
 * without a command sends a Ping instead, to confirm that the activation arrived. The activation
 * token is read from the environment separately and passed in by the caller.
 */
#include "app/instancehandover.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QDBusMessage>
#include <QDBusReply>

#include "app/commandline.h"
#include "automation/cdocumentautomation.h"

namespace {

QString Text(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Accepts bytes 0x21 to 0x7e only, so a space (0x20) or a non-ASCII byte rejects the whole token,
// as do an empty value and one over the length limit.
bool IsPrintableToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > kMaxActivationToken)
        return false;
    for (const char c : token)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

} // namespace

// The order of the tests is the precedence: with both Tutorial and Wizard given, only the tutorial
// is handed over, and a file name counts only when none of the three switches is present. An empty
// command line gives no call.
std::optional<HandOverCall> HandOverCallFor(const CCommandLine &commandLine)
{
    using Doc = CDocumentAutomation;
    if (commandLine.HasSwitch("Tutorial"))
        return HandOverCall{Doc::idRunTutorial, QStringLiteral("RunTutorial"), {Text(commandLine.GetTutorialName())}};
    if (commandLine.HasSwitch("EditLibraries"))
        return HandOverCall{Doc::idEditLibraries, QStringLiteral("EditLibraries"), {}};
    if (commandLine.HasSwitch("Wizard"))
        return HandOverCall{Doc::idRunWizard, QStringLiteral("RunWizard"), {false}};
    if (!commandLine.IsEmpty()) {
        // The running program has a working directory of its own: a relative name is taken
        // from this start's.
        const std::string name = commandLine.FileName();
        // Started in /work/demo, "../a/b" becomes "/work/a/b". An empty name stays empty, since
        // resolving it would yield the current directory.
        const QString file = name.empty() || name.front() == '/'
                                 ? Text(name)
                                 : QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(name.c_str())));
        return HandOverCall{Doc::idOpen, QStringLiteral("Open"), {file}};
    }
    return std::nullopt;
}

bool IsInstanceRunning(const QDBusConnection &bus)
{
    QDBusConnectionInterface *daemon = bus.interface();
    if (daemon == nullptr)
        return false;
    // A failed query gives an invalid reply, which counts as not running.
    const QDBusReply<bool> owned = daemon->isServiceRegistered(QString::fromLatin1(CDocumentAutomation::kService));
    return owned.isValid() && owned.value();
}

QString ActivationTokenFromEnvironment()
{
    for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        // An unusable first variable does not end the search; the second is still tried.
        if (IsPrintableToken(token))
            return QString::fromLatin1(token);
    }
    return {};
}

// True means the command was carried out or, without one, the Ping was answered. On false,
// handOverError tells whether the running instance itself refused: error then holds its bare
// message, otherwise the D-Bus error name and message.
bool ForwardToRunningInstance(const QDBusConnection &bus, const CCommandLine &commandLine, const QString &token,
                              std::string &error, bool &handOverError)
{
    handOverError = false;
    const QString service = QString::fromLatin1(CDocumentAutomation::kService);
    const auto failed = [&error](const QDBusMessage &reply) {
        if (reply.type() != QDBusMessage::ErrorMessage)
            return false;
        error = (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
        return true;
    };

    QDBusMessage activate = QDBusMessage::createMethodCall(service, QLatin1String(kMainWindowObjectPath),
                                                           QLatin1String(kMainWindowInterface),
                                                           QStringLiteral("Activate"));
    activate << token;
    // Keeps the bus from launching a program for the name, so an absent instance shows up as an
    // error below.
    activate.setAutoStartService(false);
    // The running instance may be busy for a moment (a start-up question); an error other
    // than its absence does not stop the hand-over.
    const QDBusMessage activated = bus.call(activate);
    if (activated.type() == QDBusMessage::ErrorMessage &&
        (activated.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
         activated.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))) {
        failed(activated);
        return false;
    }

    if (const std::optional<HandOverCall> call = HandOverCallFor(commandLine)) {
        QDBusMessage message = QDBusMessage::createMethodCall(service, QLatin1String(kMainWindowObjectPath),
                                                              QLatin1String(kMainWindowInterface),
                                                              QStringLiteral("HandOver"));
        // HandOver takes two strings: the wizard's false travels as "false", and EditLibraries,
        // which has no arguments, sends an empty string.
        message << call->member << (call->arguments.isEmpty() ? QString() : call->arguments.front().toString());
        message.setAutoStartService(false);
        // Answered once it has been acted on, which waits for a modal window of the running
        // instance and for the save question: no time limit.
        const QDBusMessage reply = bus.call(message, QDBus::Block, kHandOverWaitMs);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            handOverError = reply.errorName() == QLatin1String(kHandOverError);
            error = handOverError ? reply.errorMessage().toStdString()
                                  : (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString();
            return false;
        }
        return true;
    }
    // Messages from one connection arrive in order: once this is answered, the activation
    // has been delivered.
    QDBusMessage ping = QDBusMessage::createMethodCall(service, QLatin1String(CDocumentAutomation::kObjectPath),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    ping.setAutoStartService(false);
    return !failed(bus.call(ping));
}
