#pragma once
// Test helpers around the stand-in editor: start it on the private bus with switches, call
// its members directly and read its state through its Plotvane.Debug interface.

#include <memory>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QStringList>

#include "tests/support/buschild.h"

inline const QString kSimService = QStringLiteral("Plotvane.Application");

// Starts plotvane-sim with the given switches; null (with a test failure) when it does not
// come up.
inline std::unique_ptr<BusChild> StartSim(const QStringList &switches)
{
    auto sim = std::make_unique<BusChild>(QStringLiteral(PLOTVANE_SIM_PATH), switches);
    if (!sim->Start(kSimService)) {
        ADD_FAILURE() << "plotvane-sim did not take its bus name";
        return nullptr;
    }
    return sim;
}

// The stand-in's debug interface.
class SimDebug {
public:
    SimDebug()
        : m_debug(kSimService, QStringLiteral("/Plotvane/Debug"), QStringLiteral("Plotvane.Debug"),
                  QDBusConnection::sessionBus())
    {
    }
    // Its state as lines (see EditorState::Dump).
    QStringList Dump()
    {
        const QDBusReply<QString> reply = m_debug.call(QStringLiteral("Dump"));
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        return reply.value().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Only the library lines, "type\tpath\talias".
    QStringList Libraries()
    {
        QStringList libraries;
        for (const QString &line : Dump())
            if (line.startsWith(QStringLiteral("library\t")))
                libraries.append(line.mid(8));
        return libraries;
    }
    QString Value(const QString &key)
    {
        for (const QString &line : Dump())
            if (line.startsWith(key + QLatin1Char('\t')))
                return line.mid(key.size() + 1);
        return QStringLiteral("<missing>");
    }
    QStringList Calls()
    {
        const QDBusReply<QStringList> reply = m_debug.call(QStringLiteral("Calls"));
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        return reply.value();
    }
    void Call(const QString &member, const QVariant &argument)
    {
        const QDBusMessage reply = m_debug.call(member, argument);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << member.toStdString();
    }

private:
    QDBusInterface m_debug;
};
