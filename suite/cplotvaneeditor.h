#pragma once
// The schematic editor's automation interface as this program calls it: bus name
// Plotvane.Application, object /Plotvane/Application, interface Plotvane.Application, with
// collections (Plotvane.Collection) and search-list items (Plotvane.Library) as objects.
//
// Every call carries the no-auto-start flag (the editor is never started by us) and waits at
// most the time-out given to the constructor; TimeoutFromSettings() reads the program's
// setting for it. A result is std::nullopt when the call raised an automation error (any
// error reply, a reply of the wrong type, or no reply in time); LastFailure() then says
// whether the editor's server is unavailable or the call failed otherwise.

#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QString>
#include <QVariant>

class QDBusMessage;

// One entry of the editor's search list, with the editor's type code (0 primary,
// 1 writeable, 2 read-only, 3 megafile).
struct PlotvaneLibraryItem {
    std::string path;
    std::string alias;
    int type = 0;
};

class CPlotvaneEditor : public QObject {
    Q_OBJECT

public:
    static constexpr const char *kService = "Plotvane.Application";
    static constexpr const char *kObjectPath = "/Plotvane/Application";
    static constexpr const char *kInterface = "Plotvane.Application";
    static constexpr const char *kCollectionInterface = "Plotvane.Collection";
    static constexpr const char *kLibraryInterface = "Plotvane.Library";

    // Well below the 25 s a D-Bus client waits by default, so that a caller of ours still
    // gets its answer when the editor hangs in the middle of its call.
    static constexpr int kDefaultTimeoutMs = 10000;
    // The settings key (in the program's settings store) holding the time-out in seconds.
    static constexpr const char *kTimeoutSettingsKey = "Automation/EditorCallTimeout";

    enum class Failure {
        None,        // the last call succeeded
        Unavailable, // the editor's server is gone or does not answer
        Error,       // any other automation error
        NotSent,     // not sent: a text argument is not valid UTF-8
    };

    explicit CPlotvaneEditor(QDBusConnection connection = QDBusConnection::sessionBus(),
                             int timeoutMs = kDefaultTimeoutMs, QObject *parent = nullptr);

    // The time-out of editor calls: the whole seconds (1..3600) under kTimeoutSettingsKey in
    // the settings store (SettingsStorePath()), else kDefaultTimeoutMs.
    static int TimeoutFromSettings();
    // True for the errors that mean the editor's server is unavailable: ServiceUnknown,
    // NameHasNoOwner, NoReply (also a time-out), Disconnected, Timeout and TimedOut.
    static bool IsUnavailable(const QDBusError &error);

    // The name is owned now or can be activated ("registered").
    bool IsRegistered() const;
    // The name has an owner now ("running").
    bool IsRunning() const;

    // Members of the editor, by dispatch id.
    std::optional<QString> Windows();                           // 1, property: collection path
    std::optional<bool> Visible();                              // 2, property
    std::optional<bool> CanRemoveLibrary(int position);         // 24
    std::optional<bool> AddLibrary(const std::string &path, const std::string &alias, int type,
                                   int position);               // 25
    std::optional<bool> RemoveLibrary(int position);            // 26
    std::optional<bool> NewProject();                           // 28
    std::optional<QString> SearchList();                        // 30: collection path
    std::optional<std::string> GetProjectPath();                // 31
    bool SetProjectPath(const std::string &path);               // 32: false on an error
    std::optional<std::string> GetPrimaryDirectory();           // 35

    // Collections: 1 Count, 4 Item (index from 1) → item path.
    std::optional<int> CollectionCount(const QString &collection);
    std::optional<QString> CollectionItem(const QString &collection, int index);
    // A search-list item: 1 Path, 2 Alias, 3 Type.
    std::optional<PlotvaneLibraryItem> LibraryItem(const QString &item);

    // The number of open windows (Windows, then its Count).
    std::optional<int> WindowCount();
    // The whole search list in order; the count is read again before each item, so an
    // editor whose list shrinks meanwhile ends the list early rather than failing.
    std::optional<std::vector<PlotvaneLibraryItem>> ReadSearchList();

    Failure LastFailure() const { return m_lastFailure; }
    // The last error's D-Bus name ("" after a success).
    const QString &LastErrorName() const { return m_lastErrorName; }
    int TimeoutMs() const { return m_timeoutMs; }

signals:
    // True before each call to the editor and false once it has returned, so that the
    // program can show that it waits.
    void Waiting(bool waiting);

private:
    // Sends one call and checks the reply's signature; the reply's first argument, or none
    // after an automation error (recorded for LastFailure()).
    std::optional<QVariant> Call(const QString &path, const QString &interface,
                                 const QString &member, const QVariantList &arguments,
                                 const char *signature);
    std::optional<QVariant> GetProperty(const QString &path, const QString &interface,
                                        const QString &name, const char *signature);
    void Fail(Failure failure, const QString &name);

    QDBusConnection m_connection;
    int m_timeoutMs;
    Failure m_lastFailure = Failure::None;
    QString m_lastErrorName;
};
