/*
 * Passes one start's command line to the owner of the bus name in two or three messages over one
 * connection. Activate goes first and is waited for, which shows whether the owner is still there.
 * The member chosen from the command line follows without waiting, and a ping closes the exchange
 * and decides the result. Looking up the owner and reading the token are separate steps for the
 * caller.
 */
#include "app/instancehandover.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "app/commandline.h"
#include "automation/cdocumentautomation.h"

namespace {

QString Text(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool IsPrintableToken(const QByteArray &token)
{
    if (token.isEmpty() || token.size() > kMaxActivationToken)
        return false;
    // Space (0x20) and DEL (0x7f) fall just outside the range, as do the bytes of multi-byte UTF-8
    // characters, so an accepted token is pure ASCII and survives the Latin-1 conversion
    // unchanged.
    for (const char c : token)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    return true;
}

} // namespace

std::optional<HandOverCall> HandOverCallFor(const CCommandLine &commandLine)
{
    using Doc = CDocumentAutomation;
    // The first match wins and the rest is dropped: given both Wizard and a file name, only
    // RunWizard is handed over.
    if (commandLine.HasSwitch("Tutorial"))
        return HandOverCall{Doc::idRunTutorial, QStringLiteral("RunTutorial"), {Text(commandLine.GetTutorialName())}};
    if (commandLine.HasSwitch("EditLibraries"))
        return HandOverCall{Doc::idEditLibraries, QStringLiteral("EditLibraries"), {}};
    if (commandLine.HasSwitch("Wizard"))
        return HandOverCall{Doc::idRunWizard, QStringLiteral("RunWizard"), {false}};
    if (!commandLine.IsEmpty())
        return HandOverCall{Doc::idOpen, QStringLiteral("Open"), {Text(commandLine.FileName())}};
    return std::nullopt;
}

bool IsInstanceRunning(const QDBusConnection &bus)
{
    QDBusConnectionInterface *daemon = bus.interface();
    if (daemon == nullptr)
        return false;
    // A failed query gives an invalid reply, which counts as no running instance.
    const QDBusReply<bool> owned = daemon->isServiceRegistered(QString::fromLatin1(CDocumentAutomation::kService));
    return owned.isValid() && owned.value();
}

QString ActivationTokenFromEnvironment()
{
    for (const char *name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const QByteArray token = qgetenv(name);
        // A token that fails the check does not end the search, so an unusable
        // XDG_ACTIVATION_TOKEN still lets DESKTOP_STARTUP_ID be tried.
        if (IsPrintableToken(token))
            return QString::fromLatin1(token);
    }
    return {};
}

bool ForwardToRunningInstance(const QDBusConnection &bus, const CCommandLine &commandLine, const QString &token,
                              std::string &error)
{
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
    // If the owner has just quit, the bus must answer with an error here; with auto-start on, it
    // could launch a new instance from a service file instead.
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
        QDBusMessage message = QDBusMessage::createMethodCall(service, QLatin1String(CDocumentAutomation::kObjectPath),
                                                              QLatin1String(CDocumentAutomation::kInterface),
                                                              call->member);
        message.setArguments(call->arguments);
        message.setAutoStartService(false);
        // True means only that the message was queued; the ping below confirms delivery.
        if (!bus.send(message)) {
            error = bus.lastError().message().toStdString();
            return false;
        }
    }
    // Messages from one connection arrive in order: once this is answered, the member has
    // been delivered.
    QDBusMessage ping = QDBusMessage::createMethodCall(service, QLatin1String(CDocumentAutomation::kObjectPath),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"),
                                                       QStringLiteral("Ping"));
    ping.setAutoStartService(false);
    // An error reply to the ping fails the whole hand-over, even when Activate succeeded.
    return !failed(bus.call(ping));
}
