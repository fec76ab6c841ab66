#pragma once
// The document's automation served on a bus connection of its own that owns
// Korvalent.Document, so that a test calls it through the session connection as any other
// program would; withdrawn again when this goes.

#include <memory>

#include <QDBusConnection>

#include "automation/cdocumentautomation.h"

class CServedDocument {
public:
    explicit CServedDocument(CDocumentAutomation &automation)
        : m_server(QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection))
    {
        m_bServed = m_server.isConnected() && automation.Register(m_server)
                    && m_server.registerService(QLatin1String(CDocumentAutomation::kService));
    }
    ~CServedDocument()
    {
        m_server.unregisterService(QLatin1String(CDocumentAutomation::kService));
        m_server.unregisterObject(QLatin1String(CDocumentAutomation::kObjectPath));
        m_server = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(kConnection);
    }
    CServedDocument(const CServedDocument &) = delete;
    CServedDocument &operator=(const CServedDocument &) = delete;

    bool IsServed() const { return m_bServed; }
    QDBusConnection &Connection() { return m_server; }

private:
    static inline const QString kConnection = QStringLiteral("quondel-server");
    QDBusConnection m_server;
    bool m_bServed = false;
};
