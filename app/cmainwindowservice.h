#pragma once
// Korvalent.MainWindow at /Korvalent/MainWindow (see instancehandover.h): what a start that
// hands its command line over asks of the running instance besides the document's members.

#include <QObject>
#include <QString>

#include <functional>

class CMainWindowService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Korvalent.MainWindow")

public:
    // activate: shows and raises the main window with the caller's activation token.
    explicit CMainWindowService(std::function<void(const QString &token)> activate, QObject *parent = nullptr)
        : QObject(parent), m_activate(std::move(activate))
    {
    }

public slots:
    // A token that is not printable text of at most kMaxActivationToken characters is
    // dropped; the window comes forward all the same.
    Q_SCRIPTABLE void Activate(const QString &token);

private:
    std::function<void(const QString &)> m_activate;
};
