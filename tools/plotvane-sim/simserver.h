#pragma once
// The stand-in editor on the bus. Objects:
//   /Plotvane/Application                Plotvane.Application (the editor's members)
//   /Plotvane/Application/Windows        Plotvane.Collection of the open windows
//   /Plotvane/Application/Windows/<n>    Plotvane.Window (Caption)
//   /Plotvane/Application/SearchList     Plotvane.Collection of the libraries
//   /Plotvane/Application/SearchList/<n> Plotvane.Library (Path, Alias, Type), live by position
//   /Plotvane/Debug                      Plotvane.Debug (state, call log, switches at run time)

#include <memory>
#include <vector>

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

#include "editorstate.h"

class SimServer;

class ApplicationObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Plotvane.Application")
    Q_PROPERTY(QDBusObjectPath Windows READ Windows)
    Q_PROPERTY(bool Visible READ Visible)
public:
    explicit ApplicationObject(SimServer &server) : m_server(server) {}
    QDBusObjectPath Windows() const;
    bool Visible() const;

public slots:
    bool CanRemoveLibrary(int position);
    bool AddLibrary(const QString &path, const QString &alias, int type, int position);
    bool RemoveLibrary(int position);
    bool NewProject();
    QDBusObjectPath SearchList();
    QString GetProjectPath();
    void SetProjectPath(const QString &path);
    QString GetPrimaryDirectory();

private:
    SimServer &m_server;
};

class CollectionObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Plotvane.Collection")
    Q_PROPERTY(int Count READ Count)
public:
    CollectionObject(SimServer &server, bool windows) : m_server(server), m_bWindows(windows) {}
    int Count() const;

public slots:
    // Index from 1; outside 1..Count a Plotvane.Error.BadIndex error.
    QDBusObjectPath Item(int index);

private:
    SimServer &m_server;
    bool m_bWindows;
};

class LibraryObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Plotvane.Library")
    Q_PROPERTY(QString Path READ Path)
    Q_PROPERTY(QString Alias READ Alias)
    Q_PROPERTY(int Type READ Type)
public:
    LibraryObject(SimServer &server, int position) : m_server(server), m_nPosition(position) {}
    QString Path() const;
    QString Alias() const;
    int Type() const;

private:
    SimServer &m_server;
    int m_nPosition;
};

class WindowObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Plotvane.Window")
    Q_PROPERTY(QString Caption READ Caption)
public:
    explicit WindowObject(int number) : m_nNumber(number) {}
    QString Caption() const { return QStringLiteral("Schematic %1").arg(m_nNumber); }

private:
    int m_nNumber;
};

class DebugObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Plotvane.Debug")
public:
    explicit DebugObject(SimServer &server) : m_server(server) {}

public slots:
    // EditorState::Dump().
    QString Dump();
    // Every call of the editor's interface so far, oldest first, as "Member(arg, ...)".
    QStringList Calls();
    void ClearCalls();
    void SetWindows(int count);
    void SetRefuseRemove(bool refuse);
    void SetRefuseAdd(bool refuse);
    void SetRefuseNewProject(bool refuse);
    void SetSlow(int milliseconds);
    void Quit();

private:
    SimServer &m_server;
};

struct SimOptions {
    int slowMs = 0;
    QString quitOn; // a member or property name
    bool quiet = false;
};

class SimServer {
public:
    SimServer(QDBusConnection connection, EditorState state, SimOptions options);
    ~SimServer();

    // Registers the objects and takes the bus name; false (with a message on stderr) when
    // the name is already owned or the bus refuses.
    bool Publish();

    // Every call of the editor's interface passes here: it is logged, may end the program
    // without an answer (--quit-on) and waits --slow milliseconds.
    void Enter(const QString &call);
    // After a change of the search list or the windows: the item objects follow.
    void Changed();

    EditorState &State() { return m_state; }
    SimOptions &Options() { return m_options; }
    QStringList &CallLog() { return m_calls; }

private:
    template <class T>
    void SyncItems(std::vector<std::unique_ptr<T>> &items, int count, const QString &base);

    QDBusConnection m_connection;
    EditorState m_state;
    SimOptions m_options;
    QStringList m_calls;
    ApplicationObject m_application;
    CollectionObject m_windows;
    CollectionObject m_searchList;
    DebugObject m_debug;
    std::vector<std::unique_ptr<LibraryObject>> m_libraryItems;
    std::vector<std::unique_ptr<WindowObject>> m_windowItems;
};

inline const QString kApplicationPath = QStringLiteral("/Plotvane/Application");
inline const QString kWindowsPath = QStringLiteral("/Plotvane/Application/Windows");
inline const QString kSearchListPath = QStringLiteral("/Plotvane/Application/SearchList");
inline const QString kDebugPath = QStringLiteral("/Plotvane/Debug");
inline const QString kServiceName = QStringLiteral("Plotvane.Application");
