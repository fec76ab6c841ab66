#pragma once
// Korvalent.MainWindow at /Korvalent/MainWindow (see instancehandover.h): what a start that
// hands its command line over asks of the running instance besides the document's members.

#include <QObject>
#include <QString>

class CMainWindowService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Korvalent.MainWindow")

public:
    explicit CMainWindowService(QObject *parent = nullptr) : QObject(parent) {}

public slots:
    // A token that is not printable text of at most kMaxActivationToken characters is
    // dropped; the window comes forward all the same.
    Q_SCRIPTABLE void Activate(const QString &token);

signals:
    // The window is to be shown and raised with the caller's activation token (not on the bus).
    void Activated(const QString &token);
};
