/*
 * Turns each request to the editor into blocking D-Bus calls and each answer into an optional
 * value. Methods go straight through Call(), while properties go through GetProperty(), which adds
 * a second type check on the value inside the reply. Both overwrite a single failure record, so a
 * caller has to read LastFailure() before its next request. Object paths link the steps: one from
 * Windows() or SearchList() goes to CollectionCount() and CollectionItem(), and an item's path
 * goes to LibraryItem(). IsRunning() and IsRegistered() ask the bus instead and leave the failure
 * record alone.
 */
#include "suite/cplotvaneeditor.h"

#include <QByteArrayView>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSettings>

#include "framework/core/settingsstore.h"

namespace {

// Checked before the seconds are multiplied by 1000, so the largest result is 3,600,000 ms, which
// fits an int.
constexpr int kMaxTimeoutSeconds = 3600;

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kBusInterface = QStringLiteral("org.freedesktop.DBus");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// A property value of the expected D-Bus type.
bool HasType(const QVariant &value, const char *signature)
{
    // The types must match exactly, with no QVariant conversion: an int 1 is refused where 'b' is
    // expected, although toBool() would turn it into true. A property of another type needs its
    // own case here, or each read of it fails.
    switch (signature[0]) {
    case 'b': return value.metaType() == QMetaType::fromType<bool>();
    case 'i': return value.metaType() == QMetaType::fromType<int>();
    case 's': return value.metaType() == QMetaType::fromType<QString>();
    case 'o': return value.metaType() == QMetaType::fromType<QDBusObjectPath>();
    default: return false;
    }
}

std::string ToBytes(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace

CPlotvaneEditor::CPlotvaneEditor(QDBusConnection connection, int timeoutMs, QObject *parent)
    : QObject(parent), m_connection(std::move(connection)), m_timeoutMs(timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs)
{
}

int CPlotvaneEditor::TimeoutFromSettings()
{
    const QString path = SettingsStorePath();
    if (path.isEmpty())
        return kDefaultTimeoutMs;
    const QSettings settings(path, QSettings::IniFormat);
    bool ok = false;
    const int seconds = settings.value(QString::fromLatin1(kTimeoutSettingsKey)).toInt(&ok);
    // A missing or non-numeric value leaves ok false. So 30 gives 30000, while 0, 3601 and "abc"
    // all give the default 10000.
    if (!ok || seconds < 1 || seconds > kMaxTimeoutSeconds)
        return kDefaultTimeoutMs;
    return seconds * 1000;
}

bool CPlotvaneEditor::IsUnavailable(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Disconnected:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return true;
    default:
        break;
    }
    // QDBusError has no type for this error, so it can only be recognised by its name.
    return error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

// A false answer covers both a name without an owner and a bus that did not answer properly.
// Waiting is not emitted and LastFailure() keeps its value.
bool CPlotvaneEditor::IsRunning() const
{
    // The bus itself receives this call, so asking does not start the editor.
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
                                                       QStringLiteral("NameHasOwner"));
    call << QString::fromLatin1(kService);
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, m_timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.signature() == QLatin1String("b") &&
           reply.arguments().value(0).toBool();
}

bool CPlotvaneEditor::IsRegistered() const
{
    // A running editor need not be activatable, so ownership is checked first. When it is not
    // running, two calls are made and the wait can reach twice the time-out.
    if (IsRunning())
        return true;
    const QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
                                                             QStringLiteral("ListActivatableNames"));
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, m_timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).toStringList().contains(QString::fromLatin1(kService));
}

// Sets both fields together, also after a success, when Call() passes None and an empty name to
// clear an older error.
void CPlotvaneEditor::Fail(Failure failure, const QString &name)
{
    m_lastFailure = failure;
    m_lastErrorName = name;
}

std::optional<QVariant> CPlotvaneEditor::Call(const QString &path, const QString &interface,
                                              const QString &member, const QVariantList &arguments,
                                              const char *signature)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), path, interface, member);
    call.setArguments(arguments);
    // The editor is attached to, never started.
    call.setAutoStartService(false);
    // QDBus::Block runs no event loop during the wait, so a slot must be connected directly to see
    // true before the call blocks; a queued one runs later.
    emit Waiting(true);
    const QDBusMessage reply = m_connection.call(call, QDBus::Block, m_timeoutMs);
    // Sent before the outcome is recorded, so a slot reading LastFailure() here still sees the
    // previous call's result.
    emit Waiting(false);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QDBusError error(reply);
        Fail(IsUnavailable(error) ? Failure::Unavailable : Failure::Error, error.name());
        return std::nullopt;
    }
    // The whole signature is compared, so an empty one demands a reply without arguments, as
    // SetProjectPath() does.
    if (reply.signature() != QLatin1String(signature)) {
        Fail(Failure::Error, QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature"));
        return std::nullopt;
    }
    Fail(Failure::None, QString());
    // An empty reply gives an optional that holds an invalid QVariant. It still has a value, which
    // is how SetProjectPath() tells success from nullopt.
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first();
}

std::optional<QVariant> CPlotvaneEditor::GetProperty(const QString &path, const QString &interface,
                                                     const QString &name, const char *signature)
{
    // Properties.Get wraps whatever it returns in a variant, so the outer signature is "v" for
    // every property and says nothing of the type inside.
    const std::optional<QVariant> boxed =
        Call(path, kPropertiesInterface, QStringLiteral("Get"), {interface, name}, "v");
    if (!boxed)
        return std::nullopt;
    QVariant value = boxed->value<QDBusVariant>().variant();
    // Object paths arrive as QDBusObjectPath; anything else of the wrong type is an error.
    if (!HasType(value, signature)) {
        // Call() has already recorded success by now, so the mismatch has to be recorded over it.
        Fail(Failure::Error, QStringLiteral("org.freedesktop.DBus.Error.InvalidSignature"));
        return std::nullopt;
    }
    return value;
}

namespace {

// Texts travel as UTF-8; a path that is not valid UTF-8 cannot be sent unchanged.
bool IsSendable(const std::string &text)
{
    // QString::fromUtf8() would replace a bad byte such as 0xFF with U+FFFD, and the editor would
    // get a different path. Empty text passes.
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

} // namespace

std::optional<QString> CPlotvaneEditor::Windows()
{
    const auto value = GetProperty(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                                   QStringLiteral("Windows"), "o");
    return value ? std::optional<QString>(value->value<QDBusObjectPath>().path()) : std::nullopt;
}

std::optional<bool> CPlotvaneEditor::Visible()
{
    const auto value = GetProperty(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                                   QStringLiteral("Visible"), "b");
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<bool> CPlotvaneEditor::CanRemoveLibrary(int position)
{
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("CanRemoveLibrary"), {position}, "b");
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

// There are three outcomes: nullopt for a failure, otherwise the editor's own true or false.
// Testing only whether the optional has a value would take an answer of false for true.
std::optional<bool> CPlotvaneEditor::AddLibrary(const std::string &path, const std::string &alias,
                                                int type, int position)
{
    if (!IsSendable(path) || !IsSendable(alias)) {
        // A path or alias that is not valid UTF-8 cannot be sent.
        Fail(Failure::NotSent, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        return std::nullopt;
    }
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("AddLibrary"),
                            {QString::fromUtf8(path), QString::fromUtf8(alias), type, position}, "b");
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<bool> CPlotvaneEditor::RemoveLibrary(int position)
{
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("RemoveLibrary"), {position}, "b");
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<bool> CPlotvaneEditor::NewProject()
{
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("NewProject"), {}, "b");
    return value ? std::optional<bool>(value->toBool()) : std::nullopt;
}

std::optional<QString> CPlotvaneEditor::SearchList()
{
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("SearchList"), {}, "o");
    return value ? std::optional<QString>(value->value<QDBusObjectPath>().path()) : std::nullopt;
}

std::optional<std::string> CPlotvaneEditor::GetProjectPath()
{
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("GetProjectPath"), {}, "s");
    return value ? std::optional<std::string>(ToBytes(value->toString())) : std::nullopt;
}

bool CPlotvaneEditor::SetProjectPath(const std::string &path)
{
    if (!IsSendable(path)) {
        Fail(Failure::NotSent, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        return false;
    }
    return Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                QStringLiteral("SetProjectPath"), {QString::fromUtf8(path)}, "")
        .has_value();
}

std::optional<std::string> CPlotvaneEditor::GetPrimaryDirectory()
{
    const auto value = Call(QString::fromLatin1(kObjectPath), QString::fromLatin1(kInterface),
                            QStringLiteral("GetPrimaryDirectory"), {}, "s");
    return value ? std::optional<std::string>(ToBytes(value->toString())) : std::nullopt;
}

std::optional<int> CPlotvaneEditor::CollectionCount(const QString &collection)
{
    const auto value = GetProperty(collection, QString::fromLatin1(kCollectionInterface),
                                   QStringLiteral("Count"), "i");
    return value ? std::optional<int>(value->toInt()) : std::nullopt;
}

std::optional<QString> CPlotvaneEditor::CollectionItem(const QString &collection, int index)
{
    const auto value = Call(collection, QString::fromLatin1(kCollectionInterface), QStringLiteral("Item"),
                            {index}, "o");
    return value ? std::optional<QString>(value->value<QDBusObjectPath>().path()) : std::nullopt;
}

// Makes up to three calls, each with its own time-out, and stops at the first failure so that
// LastFailure() describes that one. No partly filled item is returned.
std::optional<PlotvaneLibraryItem> CPlotvaneEditor::LibraryItem(const QString &item)
{
    const QString interface = QString::fromLatin1(kLibraryInterface);
    const auto path = GetProperty(item, interface, QStringLiteral("Path"), "s");
    if (!path)
        return std::nullopt;
    const auto alias = GetProperty(item, interface, QStringLiteral("Alias"), "s");
    if (!alias)
        return std::nullopt;
    const auto type = GetProperty(item, interface, QStringLiteral("Type"), "i");
    if (!type)
        return std::nullopt;
    return PlotvaneLibraryItem{ToBytes(path->toString()), ToBytes(alias->toString()), type->toInt()};
}

std::optional<int> CPlotvaneEditor::WindowCount()
{
    const std::optional<QString> windows = Windows();
    return windows ? CollectionCount(*windows) : std::nullopt;
}

std::optional<std::vector<PlotvaneLibraryItem>> CPlotvaneEditor::ReadSearchList()
{
    const std::optional<QString> list = SearchList();
    if (!list)
        return std::nullopt;
    std::vector<PlotvaneLibraryItem> items;
    // A list of two items takes 12 calls: SearchList once, Count three times, Item twice and three
    // properties for each item.
    for (int index = 1;; ++index) {
        const std::optional<int> count = CollectionCount(*list);
        if (!count)
            return std::nullopt;
        // A count of 0 ends the loop at once and gives an empty list, which differs from nullopt.
        if (index > *count)
            break;
        const std::optional<QString> item = CollectionItem(*list, index);
        if (!item)
            return std::nullopt;
        std::optional<PlotvaneLibraryItem> library = LibraryItem(*item);
        if (!library)
            return std::nullopt;
        items.push_back(std::move(*library));
    }
    return items;
}
