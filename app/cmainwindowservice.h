#pragma once
// Korvalent.MainWindow at /Korvalent/MainWindow (see instancehandover.h): what a start that
// hands its command line over asks of the running instance besides the document's members.

#include <QDBusContext>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class CMainWindowService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Korvalent.MainWindow")

public:
    // Runs a hand-over; calls its answer ("" or the reason) once, maybe later.
    using HandOverHandler = std::function<void(const std::string &member, const std::string &argument,
                                               std::function<void(const std::string &error)> answer)>;

    explicit CMainWindowService(HandOverHandler handOver, QObject *parent = nullptr)
        : QObject(parent), m_handOver(std::move(handOver))
    {
    }

public slots:
    // A token that is not printable text of at most kMaxActivationToken characters is
    // dropped; the window comes forward all the same.
    Q_SCRIPTABLE void Activate(const QString &token);
    // A second start's command line (see instancehandover.h); answered once it has been
    // acted on: an open when the project is open (or kHandOverError with the reason), a
    // window when it is about to open.
    Q_SCRIPTABLE void HandOver(const QString &member, const QString &argument);

signals:
    // The window is to be shown and raised with the caller's activation token (not on the bus).
    void Activated(const QString &token);

private:
    HandOverHandler m_handOver;
};
