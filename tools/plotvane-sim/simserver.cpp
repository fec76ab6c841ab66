/*
 * Serves an in-memory editor state as D-Bus objects. The members of the application, collection
 * and library objects first pass their name to SimServer::Enter, which logs it and may wait or end
 * the process, and then read or change the shared EditorState. Changes that can alter the number
 * of libraries or windows are followed by Changed, which adds or drops numbered item objects to
 * match. The debug object works on the same state without Enter. Publish puts the objects on the
 * bus first and takes the name last.
 */
#include "simserver.h"

#include <cstdio>
#include <type_traits>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QThread>

namespace {

QString Quoted(const QString &text)
{
    // The quotes keep an empty argument visible in the call log, as in AddLibrary("/a", "", 2,
    // -1).
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// ---- Plotvane.Application -------------------------------------------------------------

QDBusObjectPath ApplicationObject::Windows() const
{
    m_server.Enter(QStringLiteral("Windows"));
    return QDBusObjectPath(kWindowsPath);
}

bool ApplicationObject::Visible() const
{
    m_server.Enter(QStringLiteral("Visible"));
    return true;
}

bool ApplicationObject::CanRemoveLibrary(int position)
{
    m_server.Enter(QStringLiteral("CanRemoveLibrary(%1)").arg(position));
    return m_server.State().CanRemoveLibrary(position);
}

bool ApplicationObject::AddLibrary(const QString &path, const QString &alias, int type, int position)
{
    m_server.Enter(QStringLiteral("AddLibrary(%1, %2, %3, %4)")
                       .arg(Quoted(path), Quoted(alias))
                       .arg(type)
                       .arg(position));
    const bool added = m_server.State().AddLibrary(path, alias, type, position);
    // Called after a refusal too: the counts are then unchanged and no item is touched.
    m_server.Changed();
    return added;
}

bool ApplicationObject::RemoveLibrary(int position)
{
    m_server.Enter(QStringLiteral("RemoveLibrary(%1)").arg(position));
    const bool removed = m_server.State().RemoveLibrary(position);
    m_server.Changed();
    return removed;
}

bool ApplicationObject::NewProject()
{
    m_server.Enter(QStringLiteral("NewProject()"));
    const bool done = m_server.State().NewProject();
    m_server.Changed();
    return done;
}

QDBusObjectPath ApplicationObject::SearchList()
{
    m_server.Enter(QStringLiteral("SearchList()"));
    return QDBusObjectPath(kSearchListPath);
}

QString ApplicationObject::GetProjectPath()
{
    m_server.Enter(QStringLiteral("GetProjectPath()"));
    return m_server.State().projectPath;
}

void ApplicationObject::SetProjectPath(const QString &path)
{
    m_server.Enter(QStringLiteral("SetProjectPath(%1)").arg(Quoted(path)));
    // No Changed here: the path has no item object, so the numbered objects stay as they are.
    m_server.State().projectPath = path;
}

QString ApplicationObject::GetPrimaryDirectory()
{
    m_server.Enter(QStringLiteral("GetPrimaryDirectory()"));
    return m_server.State().primaryDirectory;
}

// ---- Plotvane.Collection, Plotvane.Library ----------------------------------------------

int CollectionObject::Count() const
{
    m_server.Enter(QStringLiteral("Count"));
    return m_bWindows ? m_server.State().windows : int(m_server.State().libraries.size());
}

QDBusObjectPath CollectionObject::Item(int index)
{
    m_server.Enter(QStringLiteral("Item(%1)").arg(index));
    const int count = m_bWindows ? m_server.State().windows : int(m_server.State().libraries.size());
    if (index < 1 || index > count) {
        // The error is the whole answer to the call: sendErrorReply marks the reply as already
        // handled, so the empty path returned below it is not sent.
        sendErrorReply(QStringLiteral("Plotvane.Error.BadIndex"),
                       QStringLiteral("no item %1 in a collection of %2").arg(index).arg(count));
        return {};
    }
    return QDBusObjectPath((m_bWindows ? kWindowsPath : kSearchListPath) + QLatin1Char('/') +
                           QString::number(index));
}

// An item object exists only while its position does (SimServer::Changed), so the
// position is always inside the list here.
QString LibraryObject::Path() const
{
    m_server.Enter(QStringLiteral("Path"));
    // Positions count from 1, the list from 0. The entry is looked up at every read, so after
    // position 1 is removed the object for position 1 reports what used to be second.
    return m_server.State().libraries.value(m_nPosition - 1).path;
}

QString LibraryObject::Alias() const
{
    m_server.Enter(QStringLiteral("Alias"));
    return m_server.State().libraries.value(m_nPosition - 1).alias;
}

int LibraryObject::Type() const
{
    m_server.Enter(QStringLiteral("Type"));
    return m_server.State().libraries.value(m_nPosition - 1).type;
}

// ---- Plotvane.Debug ---------------------------------------------------------------------

QString DebugObject::Dump()
{
    // Does not pass through Enter, so a test can look at the state without adding to the call log
    // or waiting.
    return m_server.State().Dump();
}

QStringList DebugObject::Calls()
{
    return m_server.CallLog();
}

void DebugObject::ClearCalls()
{
    m_server.CallLog().clear();
}

void DebugObject::SetWindows(int count)
{
    // A negative count becomes 0, and SyncItems then takes every window item away.
    m_server.State().windows = qMax(0, count);
    m_server.Changed();
}

void DebugObject::SetRefuseRemove(bool refuse)
{
    m_server.State().switches.refuseRemove = refuse;
}

void DebugObject::SetRefuseAdd(bool refuse)
{
    m_server.State().switches.refuseAdd = refuse;
}

void DebugObject::SetRefuseNewProject(bool refuse)
{
    m_server.State().switches.refuseNewProject = refuse;
}

void DebugObject::SetSlow(int milliseconds)
{
    m_server.Options().slowMs = qMax(0, milliseconds);
}

void DebugObject::Quit()
{
    QCoreApplication::quit();
}

// ---- the server -------------------------------------------------------------------------

SimServer::SimServer(QDBusConnection connection, EditorState state, SimOptions options)
    : m_connection(std::move(connection)), m_state(std::move(state)), m_options(std::move(options)),
      m_application(*this), m_windows(*this, true), m_searchList(*this, false), m_debug(*this)
{
}

SimServer::~SimServer()
{
    m_connection.unregisterService(kServiceName);
}

bool SimServer::Publish()
{
    constexpr auto exportAll = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties;
    if (!m_connection.registerObject(kApplicationPath, &m_application, exportAll) ||
        !m_connection.registerObject(kWindowsPath, &m_windows, exportAll) ||
        !m_connection.registerObject(kSearchListPath, &m_searchList, exportAll) ||
        !m_connection.registerObject(kDebugPath, &m_debug, exportAll)) {
        std::fprintf(stderr, "plotvane-sim: cannot register the objects\n");
        return false;
    }
    // The item objects join the fixed ones before the name is taken, so a client that waits for
    // the name finds the whole tree.
    Changed();
    QDBusConnectionInterface *bus = m_connection.interface();
    // DontQueueService makes a name that is already owned fail at once instead of leaving this
    // process in line for it.
    const auto reply = bus->registerService(kServiceName, QDBusConnectionInterface::DontQueueService,
                                            QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        const QString why = reply.isValid() ? QStringLiteral("another editor owns it") : reply.error().message();
        std::fprintf(stderr, "plotvane-sim: cannot take the name %s: %s\n", qPrintable(kServiceName),
                     qPrintable(why));
        return false;
    }
    return true;
}

void SimServer::Enter(const QString &call)
{
    m_calls.append(call);
    if (!m_options.quiet)
        std::fprintf(stderr, "plotvane-sim: %s\n", qPrintable(call));
    // Cuts the arguments off: AddLibrary("/a", "", 2, -1) gives AddLibrary. A property such as
    // Count has no '(' and stays whole, so quitOn matches both kinds by their bare name.
    const QString member = call.section(QLatin1Char('('), 0, 0);
    if (!m_options.quitOn.isEmpty() && member == m_options.quitOn) {
        // Vanish in the middle of the call: the caller gets no answer.
        std::fprintf(stderr, "plotvane-sim: quitting on %s\n", qPrintable(member));
        std::fflush(stderr);
        // _exit runs no destructors and does not return to the event loop, so no reply is sent and
        // the name goes only with the closed connection.
        _exit(0);
    }
    // The sleep blocks the thread that serves the bus, so calls that arrive meanwhile wait behind
    // it too.
    if (m_options.slowMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_options.slowMs));
}

void SimServer::Changed()
{
    SyncItems(m_libraryItems, int(m_state.libraries.size()), kSearchListPath);
    SyncItems(m_windowItems, m_state.windows, kWindowsPath);
}

// Grows or shrinks the list at its end until it holds count items, so item i always stands for
// position i + 1. Going from three items to one drops /3 and then /2; the object at /1 is kept.
template <class T>
void SimServer::SyncItems(std::vector<std::unique_ptr<T>> &items, int count, const QString &base)
{
    while (int(items.size()) > count) {
        // Before pop_back the size is the position of the last item, which is the number in its
        // bus path.
        m_connection.unregisterObject(base + QLatin1Char('/') + QString::number(items.size()));
        items.pop_back();
    }
    while (int(items.size()) < count) {
        const int position = int(items.size()) + 1;
        // The two item types have different constructors, so the branch has to be chosen at
        // compile time; a plain if would not compile for either type.
        if constexpr (std::is_same_v<T, LibraryObject>)
            items.push_back(std::make_unique<LibraryObject>(*this, position));
        else
            items.push_back(std::make_unique<WindowObject>(position));
        m_connection.registerObject(base + QLatin1Char('/') + QString::number(position),
                                    items.back().get(), QDBusConnection::ExportAllProperties);
    }
}
