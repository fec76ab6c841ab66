/*
 * Turns D-Bus calls into a Qt signal or a call to m_handOver, whose callback sends the reply.
 */
#include "app/cmainwindowservice.h"

#include "app/instancehandover.h"

#include <QDBusConnection>
#include <QDBusMessage>

void CMainWindowService::Activate(const QString &token)
{
    bool printable = token.size() <= kMaxActivationToken;
    // Spaces, control characters and non-ASCII fail; activation still happens, but with an empty
    // token.
    for (const QChar c : token)
        printable = printable && c.unicode() > 0x20 && c.unicode() < 0x7f;
    emit Activated(printable ? token : QString());
}

void CMainWindowService::HandOver(const QString &member, const QString &argument)
{
    // Stops Qt replying by itself when this method returns; the callback replies instead, from its
    // own copies of connection and message.
    setDelayedReply(true);
    QDBusConnection bus = connection();
    const QDBusMessage call = message();
    m_handOver(member.toStdString(), argument.toStdString(), [bus, call](const std::string &error) mutable {
        bus.send(error.empty() ? call.createReply()
                               : call.createErrorReply(QLatin1String(kHandOverError), QString::fromStdString(error)));
    });
}
