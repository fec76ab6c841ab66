/*
 * Serves the document on the bus as a virtual object. handleMessage checks interface, member and
 * signature; Unattended refuses changers while a modal window is open and runs Dispatch under an
 * unattended prompt, so that a failure's message becomes an error reply. Dispatch finds the
 * handler in the Members table, which also feeds introspect. A handler that needs a window leaves
 * a closure in ModalWork; Answer runs it from the event loop and replies when it ends. Callers are
 * remembered until their bus names vanish, and the last departure emits LastClientGone.
 */
#include "automation/cdocumentautomation.h"

#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <string>

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QFile>
#include <QTimer>
#include <QVariantMap>

#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

#include "automation/iautomationroutes.h"
#include "automation/resolutionreplies.h"
#include "framework/core/commandids.h"
#include "framework/core/cunattendedprompt.h"
#include "framework/core/iuserprompt.h"
#include "project/cplotvanelibrary.h"
#include "project/cquondeldoc.h"
#include "project/iquondelhost.h"

namespace {

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString kUnknownInterface = QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface");
const QString kNotSupported = QStringLiteral("org.freedesktop.DBus.Error.NotSupported");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPropertyName = QStringLiteral("PrimaryDirectory");

constexpr MessageId kCloseSchematics{
    "Automation", QT_TRANSLATE_NOOP("Automation", "Please close all schematics in Plotvane before running the Wizard.")};

// A text the document may take: at most maxBytes bytes of UTF-8, no control characters
// and, when required, not blank.
std::optional<std::string> CheckedText(const QString &text, int maxBytes, bool required)
{
    // The limit counts bytes after the conversion, not characters: an accented letter such as é
    // takes two of them.
    const QByteArray utf8 = text.toUtf8();
    std::string bytes(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (static_cast<int>(bytes.size()) > maxBytes || !CPlotvaneLibrary::IsCleanText(bytes))
        return std::nullopt;
    // find_first_not_of gives npos for an empty text too, so required refuses both no text at all
    // and one of spaces only.
    if (required && bytes.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    return bytes;
}

// A path is required text: empty or all spaces is refused. Whether it is absolute or exists is not
// checked here.
std::optional<std::string> CheckedPath(const QString &path)
{
    return CheckedText(path, kvPathMax, true);
}

// A member's arguments, one plain value each (Invoke's variants unwrapped). Integers of any
// D-Bus width are taken when the value fits.
class Arguments {
public:
    explicit Arguments(const QVariantList &list) : m_list(list) {}

    int Count() const { return static_cast<int>(m_list.size()); }

    // Reads argument i as an integer from min to max. A missing argument, a type outside the list
    // below or a value out of range gives none; with Short's bounds, 40000 sent as a 32-bit
    // integer is none, since INT16_MAX is 32767.
    std::optional<int> Integer(int i, qint64 min = INT32_MIN, qint64 max = INT32_MAX) const
    {
        const QVariant value = Value(i);
        qint64 n = 0;
        switch (value.metaType().id()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            n = value.toLongLong();
            break;
        case QMetaType::ULongLong:
            // Compared unsigned before the cast, because a value above the signed 64-bit range
            // would turn negative: 2^64 - 1 would become -1 and pass the range test below.
            if (value.toULongLong() > static_cast<quint64>(max))
                return std::nullopt;
            n = static_cast<qint64>(value.toULongLong());
            break;
        default:
            return std::nullopt;
        }
        if (n < min || n > max)
            return std::nullopt;
        return static_cast<int>(n);
    }
    std::optional<int> Short(int i) const { return Integer(i, INT16_MIN, INT16_MAX); }
    std::optional<QString> Text(int i) const
    {
        const QVariant value = Value(i);
        if (value.metaType().id() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    }
    std::optional<bool> Bool(int i) const
    {
        const QVariant value = Value(i);
        if (value.metaType().id() != QMetaType::Bool)
            return std::nullopt;
        return value.toBool();
    }

private:
    QVariant Value(int i) const
    {
        // QList::value gives an invalid variant for an index past the end, so a missing argument
        // fails the type tests of Integer, Text and Bool instead of reading out of bounds.
        const QVariant value = m_list.value(i);
        // One layer only is taken off: a variant inside a variant stays a QDBusVariant and fits
        // none of the readers.
        if (value.metaType() == QMetaType::fromType<QDBusVariant>())
            return value.value<QDBusVariant>().variant();
        return value;
    }

    // A reference, not a copy, so the list must outlive this object. It does for the Call that
    // Dispatch builds and uses within its own run; work left for later must therefore capture the
    // values it needs, not the arguments.
    const QVariantList &m_list;
};

// A null name leaves the attribute out. The space after the name is part of that piece, so the
// remaining attributes are spaced the same either way.
QString ArgumentXml(const char *name, const QString &type, const char *direction)
{
    const QString named = name != nullptr ? QStringLiteral("name=\"%1\" ").arg(QLatin1String(name)) : QString();
    return QStringLiteral("<arg %1type=\"%2\" direction=\"%3\"/>").arg(named, type, QLatin1String(direction));
}

} // namespace

// What a handler gets: its arguments and the slot for work to be done after it has returned. modal
// refers to the variable of handleMessage or HandleProperties; while it stays empty, the handler's
// outcome is the final answer.
struct CDocumentAutomation::Call {
    Arguments args;
    ModalWork &modal;
};

// A member: dispatch id, name, D-Bus types in and out, argument names, the result's name,
// and its handler.
struct CDocumentAutomation::Member {
    int id;
    const char *name;
    // One letter for each argument: introspect walks this string letter by letter and Dispatch
    // compares its length with the argument count. A container type, which takes several letters,
    // would break both.
    const char *in;
    // Written out whole as one type, so containers such as a(ssi) work here; an empty string means
    // no result.
    const char *out;
    // Read with the same index as the letters of in, so in may have at most four letters. An entry
    // left out is null and gives an argument without a name.
    const char *argNames[4];
    const char *outName;
    Handler handler;
};

// The one table behind the lookups, the signature check and introspect. It is built at first use
// and not changed afterwards, so the pointers FindMember returns stay valid. A new member needs a
// row here and, when it only reads, a case in ChangesTheDocument.
const std::vector<CDocumentAutomation::Member> &CDocumentAutomation::Members()
{
    // In dispatch-id order; id 1, the property, is served by Properties and by Invoke.
    using C = CDocumentAutomation;
    static const std::vector<Member> members = {
        {idOpen, "Open", "s", "b", {"path"}, "result", &C::Open},
        {idEditLibraries, "EditLibraries", "", "b", {}, "result", &C::EditLibraries},
        {idSave, "Save", "", "", {}, nullptr, &C::Save},
        {idRemoveAllLibraries, "RemoveAllLibraries", "", "i", {}, "change", &C::RemoveAllLibraries},
        {idGetNumLibraries, "GetNumLibraries", "", "i", {}, "count", &C::GetNumLibraries},
        {idGetLibraryType, "GetLibraryType", "i", "i", {"index"}, "type", &C::GetLibraryType},
        {idGetLibraryPath, "GetLibraryPath", "i", "s", {"index"}, "path", &C::GetLibraryPath},
        {idGetLibraryAlias, "GetLibraryAlias", "i", "s", {"index"}, "alias", &C::GetLibraryAlias},
        {idSaveAs, "SaveAs", "s", "", {"path"}, nullptr, &C::SaveAs},
        {idSetActive, "SetActive", "", "", {}, nullptr, &C::SetActive},
        {idAddLib, "AddLib", "ssni", "b", {"path", "alias", "type", "position"}, "result", &C::AddLib},
        {idDeleteLib, "DeleteLib", "i", "b", {"index"}, "result", &C::DeleteLib},
        {idIsLibDeleteable, "IsLibDeleteable", "ssn", "b", {"path", "alias", "type"}, "deleteable", &C::IsLibDeleteable},
        {idMoveLib, "MoveLib", "ii", "b", {"from", "to"}, "result", &C::MoveLib},
        {idRunWizard, "RunWizard", "b", "b", {"now"}, "finished", &C::RunWizard},
        {idSetEnvVariable, "SetEnvVariable", "ss", "b", {"name", "value"}, "result", &C::SetEnvVariable},
        {idRunTutorial, "RunTutorial", "s", "", {"name"}, nullptr, &C::RunTutorial},
        {idResolveName, "ResolveName", "ss", "a(ssi)", {"name", "kind"}, "places", &C::ResolveName},
        {idPreviewMove, "PreviewMove", "ii", "a(ssss)", {"from", "to"}, "changes", &C::PreviewMove},
    };
    return members;
}

// Case matters in the comparison. Invoke has no row and would give null, which is why
// handleMessage deals with it before this lookup.
const CDocumentAutomation::Member *CDocumentAutomation::FindMember(const QString &name)
{
    for (const Member &member : Members())
        if (name == QLatin1String(member.name))
            return &member;
    return nullptr;
}

// Null for an unknown id and also for idPrimaryDirectory, which has no row; a caller has to tell
// these two apart itself, as Dispatch does by testing the property first.
const CDocumentAutomation::Member *CDocumentAutomation::FindMember(int id)
{
    for (const Member &member : Members())
        if (member.id == id)
            return &member;
    return nullptr;
}

CDocumentAutomation::CDocumentAutomation(CQuondelDoc &document, IAutomationRoutes &routes, CPromptRouter &prompts,
                                         QObject *parent)
    : QDBusVirtualObject(parent), m_doc(document), m_routes(routes), m_prompts(prompts)
{
}

CDocumentAutomation::~CDocumentAutomation() = default;

// Publishes the object and, once that has worked, sets up what needs the connection: the copy used
// for signals and the watcher that reports clients leaving. Before that m_connection is empty and
// AnnounceChanges sends nothing.
bool CDocumentAutomation::Register(QDBusConnection connection)
{
    if (!connection.registerVirtualObject(QString::fromLatin1(kObjectPath), this))
        return false;
    m_connection = connection;
    // The present value counts as announced, so that the first PropertiesChanged reports a change
    // and not the start value.
    m_strAnnouncedPrimary = m_doc.GetPrimaryDirectory();
    // NoteClient adds the names to watch as their calls arrive.
    m_pWatcher = new QDBusServiceWatcher(QString(), connection, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_pWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &CDocumentAutomation::ClientGone);
    return true;
}

// Builds the description from the same table that handleMessage checks calls against, so that what
// is described and what is accepted cannot drift apart.
QString CDocumentAutomation::introspect(const QString &) const
{
    QString xml = QStringLiteral("<interface name=\"%1\">").arg(QLatin1String(kInterface));
    xml += QStringLiteral("<property name=\"PrimaryDirectory\" type=\"s\" access=\"readwrite\"/>");
    for (const Member &member : Members()) {
        xml += QStringLiteral("<method name=\"%1\">").arg(QLatin1String(member.name));
        // Splits in into single arguments: AddLib's ssni gives path as s, alias as s, type as n
        // and position as i.
        for (int i = 0; member.in[i] != '\0'; ++i)
            xml += ArgumentXml(member.argNames[i], QString(QLatin1Char(member.in[i])), "in");
        if (member.out[0] != '\0')
            xml += ArgumentXml(member.outName, QLatin1String(member.out), "out");
        xml += QStringLiteral("</method>");
    }
    // Invoke is described by hand because it has no row in the table; the types here must match
    // the iav test in handleMessage.
    xml += QStringLiteral("<method name=\"Invoke\">") + ArgumentXml("dispatchId", QStringLiteral("i"), "in") +
           QStringLiteral("<arg name=\"arguments\" type=\"av\" direction=\"in\"/>") +
           ArgumentXml("result", QStringLiteral("v"), "out") + QStringLiteral("</method></interface>");
    // org.freedesktop.DBus.Properties (with PropertiesChanged), Introspectable and Peer are
    // added by the bus layer.
    return xml;
}

// False leaves the message to the bus layer: anything but a method call, and calls to a foreign
// interface. True means that it was taken here, and that the reply has been sent or follows when
// the modal work ends.
bool CDocumentAutomation::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString interface = message.interface();
    if (interface == kPropertiesInterface) {
        NoteClient(message);
        return HandleProperties(message, connection);
    }
    // D-Bus lets a caller leave the interface out of a method call, so an empty one counts as
    // ours.
    if (!interface.isEmpty() && interface != QLatin1String(kInterface))
        return false;
    NoteClient(message);

    // Stays empty unless a handler leaves work in it; Answer decides by that whether to reply now
    // or later.
    ModalWork modal;
    if (message.member() == QLatin1String("Invoke")) {
        if (message.signature() != QLatin1String("iav")) {
            Answer(message, connection, {{}, kInvalidArgs, QStringLiteral("Invoke takes (iav)")}, true, {});
            return true;
        }
        const QVariant raw = message.arguments().value(1);
        // Depending on how Qt has decoded the array, it is either a QDBusArgument still to be cast
        // or a ready list.
        const QVariantList arguments = raw.metaType() == QMetaType::fromType<QDBusArgument>()
                                           ? qdbus_cast<QVariantList>(raw.value<QDBusArgument>())
                                           : raw.toList();
        // The types inside the array have not been checked at this point. Dispatch compares only
        // their number, so each handler has to test its own arguments.
        const Outcome outcome = Unattended(message.arguments().value(0).toInt(), arguments, modal);
        Answer(message, connection, outcome, true, std::move(modal));
        return true;
    }
    const Member *member = FindMember(message.member());
    if (member == nullptr) {
        Answer(message, connection,
               {{}, kUnknownMethod, QStringLiteral("no member %1 in %2").arg(message.member(), QLatin1String(kInterface))},
               false, {});
        return true;
    }
    // The match is exact, so a direct AddLib must send its type as n, while Invoke takes the same
    // value in another integer width if it fits.
    if (message.signature() != QLatin1String(member->in)) {
        Answer(message, connection,
               {{},
                kInvalidArgs,
                QStringLiteral("%1 takes (%2), not (%3)")
                    .arg(message.member(), QLatin1String(member->in), message.signature())},
               false, {});
        return true;
    }
    const Outcome outcome = Unattended(member->id, message.arguments(), modal);
    Answer(message, connection, outcome, false, std::move(modal));
    return true;
}

// Answers Get, Set and GetAll for the one property; each branch sends a reply, so the result is
// true throughout. Reads go straight to Dispatch, without the busy test. Set goes through
// Unattended, so it is refused while a modal window is open and its change is announced.
bool CDocumentAutomation::HandleProperties(const QDBusMessage &message, const QDBusConnection &connection)
{
    const QVariantList arguments = message.arguments();
    const QString member = message.member();
    const QString interface = arguments.value(0).toString();
    const bool ours = interface.isEmpty() || interface == QLatin1String(kInterface);
    // The property leaves no modal work; Dispatch merely needs a variable to refer to.
    ModalWork none;
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        QVariantMap values;
        // GetAll for a foreign interface answers with an empty map, where Get and Set answer with
        // an error.
        if (ours)
            values.insert(kPropertyName, Dispatch(idPrimaryDirectory, {}, none).value);
        connection.send(message.createReply(QVariant::fromValue(values)));
        return true;
    }
    const bool get = member == QLatin1String("Get") && message.signature() == QLatin1String("ss");
    const bool set = member == QLatin1String("Set") && message.signature() == QLatin1String("ssv");
    if (!get && !set) {
        connection.send(message.createErrorReply(kInvalidArgs, QStringLiteral("unknown Properties call")));
        return true;
    }
    if (!ours) {
        connection.send(message.createErrorReply(kUnknownInterface, QStringLiteral("no interface %1 here").arg(interface)));
        return true;
    }
    if (arguments.value(1).toString() != kPropertyName) {
        connection.send(message.createErrorReply(
            kUnknownProperty, QStringLiteral("no property %1").arg(arguments.value(1).toString())));
        return true;
    }
    if (get) {
        const Outcome outcome = Dispatch(idPrimaryDirectory, {}, none);
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(outcome.value))));
        return true;
    }
    // The single argument is what makes this a write, both for ChangesTheDocument and for the
    // handler. It arrives as a QDBusVariant, which Arguments unwraps.
    const Outcome outcome = Unattended(idPrimaryDirectory, {arguments.value(2)}, none);
    connection.send(outcome.errorName.isEmpty() ? message.createReply()
                                                : message.createErrorReply(outcome.errorName, outcome.errorMessage));
    return true;
}

// Sends the error or the value now, or puts the reply off until the modal work has run. boxed is
// for Invoke, whose result is declared as v.
void CDocumentAutomation::Answer(const QDBusMessage &message, const QDBusConnection &connection,
                                 const Outcome &outcome, bool boxed, ModalWork modal)
{
    // Captures copies, because the modal work uses it after Answer has returned. A variant on the
    // bus has to hold something, so a boxed reply without a value carries an empty string; an
    // unboxed one simply has no arguments.
    const auto reply = [message, boxed](const QVariant &value) {
        if (boxed)
            return message.createReply(QVariant::fromValue(QDBusVariant(value.isValid() ? value : QString())));
        return value.isValid() ? message.createReply(value) : message.createReply();
    };
    if (!outcome.errorName.isEmpty()) {
        connection.send(message.createErrorReply(outcome.errorName, outcome.errorMessage));
        return;
    }
    if (!modal) {
        connection.send(reply(outcome.value));
        return;
    }
    // The window runs from the event loop; the caller waits for its reply meanwhile.
    QDBusConnection bus = connection;
    // With this as the timer's context, the work is dropped if the object is destroyed before the
    // event loop gets to it.
    QTimer::singleShot(0, this, [this, bus, message, reply, modal]() mutable {
        const Outcome done = modal();
        bus.send(done.errorName.isEmpty() ? reply(done.value)
                                          : message.createErrorReply(done.errorName, done.errorMessage));
        // RunUnattended has already emitted MemberDone for the handler that only left its work;
        // this one marks the end of the work itself and carries no text.
        emit MemberDone(QString(), true);
    });
}

// An id not listed counts as a changer, so a new member is held back while a modal window is open
// until it is added here as a reader. The property has one id for both uses: no argument reads it,
// an argument writes it.
bool CDocumentAutomation::ChangesTheDocument(int id, const QVariantList &arguments)
{
    switch (id) {
    case idPrimaryDirectory: return !arguments.isEmpty();
    case idGetNumLibraries:
    case idGetLibraryType:
    case idGetLibraryPath:
    case idGetLibraryAlias:
    case idIsLibDeleteable:
    case idResolveName:
    case idPreviewMove: return false;
    default: return true;
    }
}

// The way in for calls from the bus. Readers pass even while a modal window is open; changers are
// then refused as busy before their handler runs.
CDocumentAutomation::Outcome CDocumentAutomation::Unattended(int id, const QVariantList &arguments, ModalWork &modal)
{
    if (m_routes.ModalWindowOpen() && ChangesTheDocument(id, arguments))
        return {{}, QLatin1String(kBusyError), QLatin1String(kBusyText)};
    const Member *member = FindMember(id);
    // The name is needed only for the text of a failure without a message. An unknown id also gets
    // the property's name here, but Dispatch answers it with an error of its own, so that name is
    // not used.
    const Outcome outcome = RunUnattended(member != nullptr ? member->name : "PrimaryDirectory",
                                          ChangesTheDocument(id, arguments),
                                          [&] { return Dispatch(id, arguments, modal); });
    // An error is the whole answer, so work the handler may have left is dropped with it.
    if (!outcome.errorName.isEmpty())
        modal = {};
    return outcome;
}

// Runs work under an unattended prompt and turns a failure into an error outcome. It is separate
// from Unattended because Open's modal work comes through here a second time, after the save
// question. A changer is framed by MemberStarting and MemberDone; a reader emits MemberDone only
// when there is a message to show.
CDocumentAutomation::Outcome CDocumentAutomation::RunUnattended(const char *memberName, bool changes,
                                                                const std::function<Outcome()> &work)
{
    Outcome outcome;
    QString said;
    if (changes)
        emit MemberStarting();
    {
        // The inner block ends the scope before AnnounceChanges and MemberDone, so that whatever
        // listens to them no longer runs under the unattended prompt. The prompt is reached
        // through the scope, so the texts are copied out before the block ends.
        const CUnattendedScope scope(m_prompts);
        outcome = work();
        const CUnattendedPrompt &prompt = scope.Prompt();
        // The caller gets the English text; the status bar shows the message in the
        // program's language.
        const CUnattendedPrompt::Record *first = prompt.FirstFailureRecord();
        const QString english = first != nullptr ? QString::fromUtf8(first->text) : QString();
        said = first != nullptr && first->message ? first->message->Translated() : english;
        // An error the handler set itself is kept. Otherwise a failed outcome or a recorded
        // failure replaces even a returned value, with the first failure's text or, when nothing
        // was shown, one such as "Save failed."
        if (outcome.errorName.isEmpty() && (outcome.failed || prompt.HasFailure())) {
            const QString text = !english.isEmpty() ? english : QStringLiteral("%1 failed.").arg(QLatin1String(memberName));
            outcome = {{}, QLatin1String(kFailedError), text};
        }
    }
    AnnounceChanges();
    if (changes || !said.isEmpty())
        emit MemberDone(said, changes);
    return outcome;
}

// Compares the directory with the one last announced, so a change is noticed whichever member made
// it, and a call that leaves it the same sends nothing.
void CDocumentAutomation::AnnounceChanges()
{
    if (!m_connection || m_doc.GetPrimaryDirectory() == m_strAnnouncedPrimary)
        return;
    m_strAnnouncedPrimary = m_doc.GetPrimaryDirectory();
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(kObjectPath), kPropertiesInterface,
                                                     QStringLiteral("PropertiesChanged"));
    QVariantMap changed;
    changed.insert(kPropertyName, QString::fromUtf8(m_strAnnouncedPrimary));
    // The standard signal carries the interface, the changed values and the names of properties
    // that are only invalidated, of which there are none here.
    signal << QLatin1String(kInterface) << changed << QStringList();
    m_connection->send(signal);
}

CDocumentAutomation::Outcome CDocumentAutomation::NotInThisBuild(const char *window)
{
    return {{}, kNotSupported, QStringLiteral("%1 is not part of this build of the program.").arg(QLatin1String(window))};
}

// insert().second is false for a name already in the set, so a client is watched once however many
// calls it makes. Calls that arrive before Register has made the watcher are not counted.
void CDocumentAutomation::NoteClient(const QDBusMessage &message)
{
    const QString client = message.service();
    if (m_pWatcher == nullptr || client.isEmpty() || !m_clients.insert(client).second)
        return;
    m_pWatcher->addWatchedService(client);
}

// Ignores names that are not in the set. LastClientGone comes each time the set becomes empty, so
// it can be emitted again after a later client has come and gone.
void CDocumentAutomation::ClientGone(const QString &service)
{
    if (m_clients.erase(service) == 0)
        return;
    m_pWatcher->removeWatchedService(service);
    if (m_clients.empty())
        emit LastClientGone();
}

// ---- the members ------------------------------------------------------------------------

CDocumentAutomation::Outcome CDocumentAutomation::Unfitting(int id)
{
    return {{}, kInvalidArgs, QStringLiteral("the arguments do not fit member %1").arg(id)};
}

// what starts the sentence, so callers pass it with its article.
CDocumentAutomation::Outcome CDocumentAutomation::BadPath(const char *what)
{
    return {{},
            kInvalidArgs,
            QStringLiteral("%1 must be a path of 1 to %2 bytes without control characters")
                .arg(QLatin1String(what))
                .arg(kvPathMax)};
}

// Finds the handler and calls it once the number of arguments fits; their types are the handler's
// to check. The property is tested first because it has no row in the table and takes either no
// argument or one.
CDocumentAutomation::Outcome CDocumentAutomation::Dispatch(int id, const QVariantList &list, ModalWork &modal)
{
    const Call call{Arguments(list), modal};
    if (id == idPrimaryDirectory)
        return PrimaryDirectory(call);
    const Member *member = FindMember(id);
    if (member == nullptr)
        return {{}, kUnknownMethod, QStringLiteral("no member with dispatch id %1").arg(id)};
    if (call.args.Count() != static_cast<int>(std::strlen(member->in)))
        return Unfitting(id);
    return (this->*member->handler)(call);
}

// Reads without arguments and writes with one. A write returns no value; the caller of Unattended
// learns of a failure through the message recorded on the way.
CDocumentAutomation::Outcome CDocumentAutomation::PrimaryDirectory(const Call &call)
{
    const Arguments &args = call.args;
    if (args.Count() == 0)
        return {QString::fromUtf8(m_doc.GetPrimaryDirectory())};
    if (args.Count() != 1 || !args.Text(0))
        return Unfitting(idPrimaryDirectory);
    const std::optional<std::string> dir = CheckedPath(*args.Text(0));
    if (!dir)
        return BadPath("the primary directory");
    m_doc.SetPrimaryDirectory(dir->c_str());
    return {};
}

// Opens at once when nothing would be lost. With unsaved changes somebody has to decide: without a
// person at the window the call is refused, otherwise the question and the opening are left as
// modal work.
CDocumentAutomation::Outcome CDocumentAutomation::Open(const Call &call)
{
    if (!call.args.Text(0))
        return Unfitting(idOpen);
    const std::optional<std::string> file = CheckedPath(*call.args.Text(0));
    if (!file)
        return BadPath("the project file");
    if (!m_doc.IsModified())
        return OpenFile(*file);
    if (!m_routes.PersonAtWindow())
        return {{}, QLatin1String(kUnsavedError), QLatin1String(kUnsavedText)};
    // The person at the window is asked first; the caller is answered once they have.
    call.modal = [this, path = *file]() -> Outcome {
        if (!m_routes.AskToSaveChanges())
            return {{}, QLatin1String(kCancelledError), QLatin1String(kCancelledText)};
        // The handler's unattended scope ended when it returned, so the opening gets a new one.
        // The question before it stays outside that scope, since it is meant for the person and
        // not for the caller.
        return RunUnattended("Open", true, [this, &path] { return OpenFile(path); });
    };
    return {};
}

CDocumentAutomation::Outcome CDocumentAutomation::OpenFile(const std::string &file)
{
    // A file that is refused leaves the document, its modified mark included, as it was.
    if (!m_doc.OpenDocumentFile(file.c_str()))
        return Outcome::Failed(false);
    return {true};
}

// Without a main window the answer is a plain false; a dialog this program does not offer is an
// error. Once the dialog has run the answer is true, however it was closed.
CDocumentAutomation::Outcome CDocumentAutomation::EditLibraries(const Call &call)
{
    if (!m_doc.Host().HasMainWindow())
        return {false};
    if (!m_routes.HasWindow(IAutomationRoutes::Window::Libraries))
        return NotInThisBuild("The library search-order dialog");
    // Answered once the dialog has closed (while it is open, the call is refused as busy).
    call.modal = [this] {
        m_routes.RunLibrariesDialog();
        return QVariant(true);
    };
    return {};
}

// Failed carries no text itself: RunUnattended makes the error from the message the document
// showed while saving.
CDocumentAutomation::Outcome CDocumentAutomation::Save(const Call &)
{
    if (!m_doc.OnFileSave())
        return Outcome::Failed({});
    return {};
}

CDocumentAutomation::Outcome CDocumentAutomation::RemoveAllLibraries(const Call &)
{
    return {m_doc.RemoveAllLibraries()};
}

CDocumentAutomation::Outcome CDocumentAutomation::GetNumLibraries(const Call &)
{
    return {m_doc.GetNumLibraries()};
}

// Only the argument's type and range are checked here. Whether the index exists is left to the
// document, as in GetLibraryPath, GetLibraryAlias, DeleteLib and MoveLib.
CDocumentAutomation::Outcome CDocumentAutomation::GetLibraryType(const Call &call)
{
    const std::optional<int> index = call.args.Integer(0);
    if (!index)
        return Unfitting(idGetLibraryType);
    return {m_doc.GetLibraryType(*index)};
}

CDocumentAutomation::Outcome CDocumentAutomation::GetLibraryPath(const Call &call)
{
    const std::optional<int> index = call.args.Integer(0);
    if (!index)
        return Unfitting(idGetLibraryPath);
    return {QString::fromUtf8(m_doc.GetLibraryPath(*index))};
}

CDocumentAutomation::Outcome CDocumentAutomation::GetLibraryAlias(const Call &call)
{
    const std::optional<int> index = call.args.Integer(0);
    if (!index)
        return Unfitting(idGetLibraryAlias);
    return {QString::fromUtf8(m_doc.GetLibraryAlias(*index))};
}

CDocumentAutomation::Outcome CDocumentAutomation::SaveAs(const Call &call)
{
    if (!call.args.Text(0))
        return Unfitting(idSaveAs);
    const std::optional<std::string> file = CheckedPath(*call.args.Text(0));
    if (!file)
        return BadPath("the project file");
    if (!m_doc.OnSaveDocument(file->c_str()))
        return Outcome::Failed({});
    return {};
}

CDocumentAutomation::Outcome CDocumentAutomation::SetActive(const Call &)
{
    // The failure's text is the message the document showed on the way, kept by the
    // unattended prompt.
    if (!m_doc.SetActive())
        return Outcome::Failed({});
    return {};
}

// Two kinds of refusal: an argument of the wrong type is an error reply, while a value that does
// not fit, such as a blank path or a type out of range, gives the result false. An empty alias is
// accepted.
CDocumentAutomation::Outcome CDocumentAutomation::AddLib(const Call &call)
{
    const Arguments &args = call.args;
    if (!args.Text(0) || !args.Text(1) || !args.Short(2) || !args.Integer(3))
        return Unfitting(idAddLib);
    const std::optional<std::string> path = CheckedPath(*args.Text(0));
    const std::optional<std::string> alias = CheckedText(*args.Text(1), kvPathMax, false);
    const int type = *args.Short(2);
    if (!path || !alias || type < LibReadonly || type > LibPrimary)
        return {false};
    return {m_doc.AddLib(path->c_str(), alias->c_str(), static_cast<LibraryType>(type), *args.Integer(3))};
}

CDocumentAutomation::Outcome CDocumentAutomation::DeleteLib(const Call &call)
{
    const std::optional<int> index = call.args.Integer(0);
    if (!index)
        return Unfitting(idDeleteLib);
    return {m_doc.DeleteLib(*index)};
}

CDocumentAutomation::Outcome CDocumentAutomation::IsLibDeleteable(const Call &call)
{
    const Arguments &args = call.args;
    if (!args.Text(0) || !args.Text(1) || !args.Short(2))
        return Unfitting(idIsLibDeleteable);
    return {m_doc.IsLibDeleteable(args.Text(0)->toUtf8().constData(), args.Text(1)->toUtf8().constData(),
                                  static_cast<LibraryType>(*args.Short(2)))};
}

CDocumentAutomation::Outcome CDocumentAutomation::MoveLib(const Call &call)
{
    const Arguments &args = call.args;
    if (!args.Integer(0) || !args.Integer(1))
        return Unfitting(idMoveLib);
    return {m_doc.MoveLib(*args.Integer(0), *args.Integer(1))};
}

// With now true the wizard runs as modal work and the caller gets its result when it closes. With
// now false the command is only posted, and true is answered before the wizard has run.
CDocumentAutomation::Outcome CDocumentAutomation::RunWizard(const Call &call)
{
    const std::optional<bool> now = call.args.Bool(0);
    if (!now)
        return Unfitting(idRunWizard);
    if (!m_doc.Host().HasMainWindow())
        return {false};
    if (!m_routes.HasWindow(IAutomationRoutes::Window::Wizard))
        return NotInThisBuild("The project wizard");
    if (*now) {
        call.modal = [this] { return QVariant(m_routes.RunWizardDialog()); };
        return {};
    }
    if (m_routes.EditorHasOpenWindows()) {
        m_doc.UserPrompt().Show(kCloseSchematics, PromptIcon::Exclamation);
        return {false};
    }
    m_routes.PostCommand(kCmdWizard);
    return {true};
}

// Changes the environment of this running process. An empty value is accepted and leaves the
// variable set but empty. A name containing an equals sign is refused, since setenv does not take
// one.
CDocumentAutomation::Outcome CDocumentAutomation::SetEnvVariable(const Call &call)
{
    const Arguments &args = call.args;
    if (!args.Text(0) || !args.Text(1))
        return Unfitting(idSetEnvVariable);
    const std::optional<std::string> name = CheckedText(*args.Text(0), kvPathMax, true);
    const std::optional<std::string> value = CheckedText(*args.Text(1), kMaxEnvValue, false);
    if (!name || !value || name->find('=') != std::string::npos)
        return {false};
    if (setenv(name->c_str(), value->c_str(), 1) != 0)
        return {false};
    kvTdirReset();
    return {true};
}

// Unlike a path, the name may be empty, because it is checked as text that is not required. The
// work captures a copy of it, as it runs after this handler has returned.
CDocumentAutomation::Outcome CDocumentAutomation::RunTutorial(const Call &call)
{
    if (!call.args.Text(0))
        return Unfitting(idRunTutorial);
    const std::optional<std::string> name = CheckedText(*call.args.Text(0), kvPathMax, false);
    if (!name)
        return {{}, kInvalidArgs,
                QStringLiteral("a tutorial name has at most %1 bytes and no control characters").arg(kvPathMax)};
    if (!m_routes.HasWindow(IAutomationRoutes::Window::Tutorial))
        return NotInThisBuild("The tutorial wizard");
    call.modal = [this, name] {
        m_routes.RunTutorialWizard(name->c_str());
        // An invalid variant stands for no result: a direct call gets an empty reply, Invoke an
        // empty string.
        return QVariant();
    };
    return {};
}

CDocumentAutomation::Outcome CDocumentAutomation::ResolveName(const Call &call)
{
    const Arguments &args = call.args;
    if (!args.Text(0) || !args.Text(1))
        return Unfitting(idResolveName);
    NameKind kind = NameKind::Symbol;
    // Encoded as a file name, and the length limit below is measured on these bytes.
    const QByteArray name = QFile::encodeName(*args.Text(0));
    if (!NameKindFromWord(args.Text(1)->toStdString(), kind))
        return {{}, kInvalidArgs, QStringLiteral("the kind must be sym or sch")};
    if (name.isEmpty() || name.size() > kvPathMax || !CPlotvaneLibrary::IsCleanText(name.toStdString()))
        return {{}, kInvalidArgs,
                QStringLiteral("the name must be 1 to %1 bytes without control characters").arg(kvPathMax)};
    // One record of the document serves both calls below, so that the places and the resolution
    // they are judged by belong to the same state.
    const KpjProject project = m_doc.ToRecord();
    return {QVariant::fromValue(ResolvePlaces(project, name.toStdString(), kind, m_routes.CurrentResolution(project)))};
}

CDocumentAutomation::Outcome CDocumentAutomation::PreviewMove(const Call &call)
{
    const Arguments &args = call.args;
    if (!args.Integer(0) || !args.Integer(1))
        return Unfitting(idPreviewMove);
    const int from = *args.Integer(0);
    const int to = *args.Integer(1);
    // With three libraries, from may be 0 to 2 and to -1 to 2. With none, each call is refused,
    // because no from is at least 0 and below 0.
    const int count = m_doc.GetNumLibraries();
    // The same bounds as MoveLib's.
    if (from < 0 || from >= count || to < -1 || to > count - 1)
        return {{}, kInvalidArgs, QStringLiteral("from must be 0 to %1 and to -1 to %1").arg(count - 1)};
    // The preview is worked out on a record of the document; MoveLib is not called, so the list
    // itself stays as it is.
    const KpjProject project = m_doc.ToRecord();
    return {QVariant::fromValue(PreviewMoveChanges(project, from, to, m_routes.CurrentResolution(project)))};
}
