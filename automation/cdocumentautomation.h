#pragma once
// The project document's automation service: interface Korvalent.Document at object path
// /Korvalent/Document, over the program's one CQuondelDoc. Owning the bus name
// Korvalent.Document is the start-up's business (single instance), not this class's.
//
// One table (Members() in the .cpp) gives each member its dispatch id, name, D-Bus types,
// argument names and the handler that runs it; it drives the named calls, Invoke(id,
// arguments) and the introspection data alike. The property PrimaryDirectory (id 1) is
// served through org.freedesktop.DBus.Properties and Invoke by a handler of its own. The
// object is served as a virtual object so that every message, property writes included,
// gets its checks and its own error reply.
//
// Arguments come from any program on the bus and are checked before the document sees
// them: texts with control characters, over-long or (where a text is required) blank texts
// and library types outside the four codes get the member's own refusal (false) or, for a
// member without a result, org.freedesktop.DBus.Error.InvalidArgs; a call by name with other
// types answers InvalidArgs, an unknown name or dispatch id UnknownMethod. None of these
// change the document. Invoke takes integers of any width that fit, and answers an empty
// text for a member without a result.
//
// A member never waits for a person: while it runs, the document's questions go to an
// unattended prompt (CUnattendedScope on the router the document asks through), which shows
// nothing, gives the cautious answer and keeps the messages. A member that failed (its own
// failure, or an error message on the way) answers Korvalent.Document.Error.Failed with the
// first such message as the error's text; every member that said something hands its first
// message to MemberDone, for the status bar, and so does every member that may change the
// document (so that the window shows the change); one that only reads and said nothing does
// not, so that the window does no work for it.
//
// While a modal window of the program is up, every member that changes the document or
// opens a window (all but GetNumLibraries, GetLibraryType, GetLibraryPath, GetLibraryAlias,
// IsLibDeleteable, ResolveName, PreviewMove and reading PrimaryDirectory) answers kBusyError. Open of a modified
// document asks the person at the window the save question first and answers when it has
// been answered (Cancel: kCancelledError); with nobody at the window it answers kUnsavedError.
// A refused or failed open leaves the document and its modified mark as they were.
//
// EditLibraries, RunWizard(true) and RunTutorial run a modal window: their reply is sent
// when the window has closed; the call returns to the event loop at once, so the program
// goes on serving. A window the program has no runner for (its host set none) answers
// org.freedesktop.DBus.Error.NotSupported.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariant>

class CPromptRouter;
class CQuondelDoc;
class IAutomationRoutes;
class QDBusMessage;
class QDBusServiceWatcher;

class CDocumentAutomation : public QDBusVirtualObject {
    Q_OBJECT

public:
    static constexpr const char *kService = "Korvalent.Document";
    static constexpr const char *kObjectPath = "/Korvalent/Document";
    static constexpr const char *kInterface = "Korvalent.Document";
    // The error a member that failed answers; its text is the document's message.
    static constexpr const char *kFailedError = "Korvalent.Document.Error.Failed";
    // A modal window of the program is up.
    static constexpr const char *kBusyError = "Korvalent.Document.Error.Busy";
    static constexpr const char *kBusyText = "busy: a dialog is open";
    // The document has unsaved changes and nobody is at the window to be asked.
    static constexpr const char *kUnsavedError = "Korvalent.Document.Error.UnsavedChanges";
    static constexpr const char *kUnsavedText = "the document has unsaved changes";
    // The person at the window cancelled the save question.
    static constexpr const char *kCancelledError = "Korvalent.Document.Error.Cancelled";
    static constexpr const char *kCancelledText =
        "cancelled: the document has unsaved changes, and the save question was cancelled";

    // Dispatch ids.
    enum DispatchId {
        idPrimaryDirectory = 1,
        idOpen,
        idEditLibraries,
        idSave,
        idRemoveAllLibraries,
        idGetNumLibraries,
        idGetLibraryType,
        idGetLibraryPath,
        idGetLibraryAlias,
        idSaveAs,
        idSetActive,
        idAddLib,
        idDeleteLib,
        idIsLibDeleteable,
        idMoveLib,
        idRunWizard,
        idSetEnvVariable,
        idRunTutorial,
        idResolveName,
        idPreviewMove,
    };

    // Longest environment value accepted (TDIR can hold many directories).
    static constexpr int kMaxEnvValue = 4096;

    // prompts: the router the document asks the user through.
    CDocumentAutomation(CQuondelDoc &document, IAutomationRoutes &routes, CPromptRouter &prompts,
                        QObject *parent = nullptr);
    ~CDocumentAutomation() override;

    // Serves the object on the connection; false when the path is taken.
    bool Register(QDBusConnection connection);

    // Tells the bus (PropertiesChanged) when the primary directory is no longer what it last
    // said; runs after every member, and the program calls it after changes of its own.
    void AnnounceChanges();

    // Bus connections that have called a member and are still connected.
    int ClientCount() const { return static_cast<int>(m_clients.size()); }

    // QDBusVirtualObject
    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    // The last connection that called a member has gone from the bus.
    void LastClientGone();
    // A member has run: mayHaveChanged when it is one that changes the document (its title,
    // modified flag, path, libraries) or opens a window; message is the first thing it
    // said, empty when it said nothing. A member that only reads and said nothing is not
    // reported, so that the window does no work for it.
    void MemberDone(const QString &message, bool mayHaveChanged);
    // A member that may change the document starts; its MemberDone follows when it has run.
    // The window brings itself up to date once, then, not at every step of the member.
    void MemberStarting();

private:
    // What a member answers: a value (invalid: no result), or an error to send.
    struct Outcome {
        Outcome() = default;
        Outcome(QVariant result) : value(std::move(result)) {}
        Outcome(QVariant result, QString name, QString message)
            : value(std::move(result)), errorName(std::move(name)), errorMessage(std::move(message))
        {
        }
        static Outcome Failed(QVariant result)
        {
            Outcome outcome(std::move(result));
            outcome.failed = true;
            return outcome;
        }
        QVariant value;
        QString errorName;
        QString errorMessage;
        bool failed = false; // the member reports failure (answered as kFailedError)
    };
    // Work that runs a modal window (or asks a question), replied to once it returns.
    using ModalWork = std::function<Outcome()>;

    // A member's arguments and where it hands back modal work (defined in the .cpp).
    struct Call;
    using Handler = Outcome (CDocumentAutomation::*)(const Call &call);
    // One row of the member table (defined in the .cpp).
    struct Member;
    static const std::vector<Member> &Members();
    static const Member *FindMember(const QString &name);
    static const Member *FindMember(int id);

    // Runs the member with that id on the arguments (plain values, checked here); modal
    // work is handed back in modal instead of being run.
    Outcome Dispatch(int id, const QVariantList &arguments, ModalWork &modal);
    static Outcome Unfitting(int id);
    static Outcome BadPath(const char *what);

    // The handlers, one a member; each checks its arguments' types and values.
    Outcome PrimaryDirectory(const Call &call);
    Outcome Open(const Call &call);
    Outcome EditLibraries(const Call &call);
    Outcome Save(const Call &call);
    Outcome RemoveAllLibraries(const Call &call);
    Outcome GetNumLibraries(const Call &call);
    Outcome GetLibraryType(const Call &call);
    Outcome GetLibraryPath(const Call &call);
    Outcome GetLibraryAlias(const Call &call);
    Outcome SaveAs(const Call &call);
    Outcome SetActive(const Call &call);
    Outcome AddLib(const Call &call);
    Outcome DeleteLib(const Call &call);
    Outcome IsLibDeleteable(const Call &call);
    Outcome MoveLib(const Call &call);
    Outcome RunWizard(const Call &call);
    Outcome SetEnvVariable(const Call &call);
    Outcome RunTutorial(const Call &call);
    Outcome ResolveName(const Call &call);
    Outcome PreviewMove(const Call &call);
    // Dispatch with nobody asked; a failure becomes its error reply. A member that changes
    // the document is refused while a modal window is up.
    Outcome Unattended(int id, const QVariantList &arguments, ModalWork &modal);
    // Runs work with nobody asked; a failure becomes the error reply of the member named.
    // changes: the member is one that may change the document (see ChangesTheDocument).
    Outcome RunUnattended(const char *memberName, bool changes, const std::function<Outcome()> &work);
    // Whether the member (with these arguments) changes the document or opens a window.
    static bool ChangesTheDocument(int id, const QVariantList &arguments);
    Outcome OpenFile(const std::string &file);
    static Outcome NotInThisBuild(const char *window);
    bool HandleProperties(const QDBusMessage &message, const QDBusConnection &connection);
    void Answer(const QDBusMessage &message, const QDBusConnection &connection, const Outcome &outcome,
                bool boxed, ModalWork modal);
    void NoteClient(const QDBusMessage &message);
    void ClientGone(const QString &service);

    CQuondelDoc &m_doc;
    IAutomationRoutes &m_routes;
    CPromptRouter &m_prompts;
    QDBusServiceWatcher *m_pWatcher = nullptr; // child of this
    std::set<QString> m_clients;
    std::optional<QDBusConnection> m_connection; // where the object is served
    std::string m_strAnnouncedPrimary;
};
