/*
 * Puts a document object and a main window object on the session bus and passes what they are
 * asked on to the rest of the program. Serve builds and registers both objects, wires their
 * signals and takes the bus name last; StopServing undoes whatever part of that was done, so it is
 * the failure path as well as the destructor's work. The route methods answer from the command
 * table, the editor session or the host, or raise signals. One flag records that the user has the
 * window, and together with the kind of start it decides whether the last client's leaving ends
 * the program.
 */
#include "app/cautomationserver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "app/ceditorsession.h"
#include "app/cmainwindowservice.h"
#include "app/iautomationhost.h"
#include "app/instancehandover.h"
#include "automation/cdocumentautomation.h"
#include "framework/core/commandids.h"
#include "view/ccommandtable.h"

CAutomationServer::CAutomationServer(CQuondelDoc &document, CPromptRouter &prompts, CEditorSession &editorSession,
                                     const CCommandTable &commands, IAutomationHost &host, bool startedNormally,
                                     QObject *parent)
    : QObject(parent), m_doc(document), m_prompts(prompts), m_editorSession(editorSession), m_commands(commands),
      m_host(host), m_bStartedNormally(startedNormally)
{
}

CAutomationServer::~CAutomationServer()
{
    StopServing();
}

bool CAutomationServer::Serve()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_pAutomation = std::make_unique<CDocumentAutomation>(m_doc, *this, m_prompts);
    m_pWindowService = std::make_unique<CMainWindowService>(
        [this](const std::string &member, const std::string &argument, IAutomationHost::HandOverAnswer answer) {
            // Set before the request is passed on, so that a last client leaving while the
            // hand-over runs no longer ends the program. Nothing here clears it again.
            m_bUserControl = true;
            m_host.HandOver(member, argument, std::move(answer));
        });
    connect(m_pWindowService.get(), &CMainWindowService::Activated, this, [this](const QString &token) {
        // An activation counts as the user taking the window just as a hand-over does, with or
        // without a token.
        m_bUserControl = true;
        emit ActivationRequested(token);
    });
    // The window object is tried only once the document object is registered. StopServing goes by
    // the two pointers, which are both set by now, so a failure of either one takes down both.
    if (!m_pAutomation->Register(bus) ||
        !bus.registerObject(QLatin1String(kMainWindowObjectPath), m_pWindowService.get(),
                            QDBusConnection::ExportScriptableSlots)) {
        StopServing();
        return false;
    }
    connect(m_pAutomation.get(), &CDocumentAutomation::LastClientGone, this, &CAutomationServer::OnLastClientGone);
    connect(m_pAutomation.get(), &CDocumentAutomation::MemberDone, this, &CAutomationServer::MemberDone);
    connect(m_pAutomation.get(), &CDocumentAutomation::MemberStarting, this, &CAutomationServer::MemberStarting);
    QDBusConnectionInterface *daemon = bus.interface();
    // Without a daemon the reply is default-constructed and does not hold ServiceRegistered, so it
    // takes the same way out as a name held by another instance.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        daemon != nullptr ? daemon->registerService(QLatin1String(CDocumentAutomation::kService),
                                                    QDBusConnectionInterface::DontQueueService,
                                                    QDBusConnectionInterface::DontAllowReplacement)
                          : QDBusReply<QDBusConnectionInterface::RegisterServiceReply>();
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
        StopServing();
        return false;
    }
    m_bOwnsName = true;
    return true;
}

void CAutomationServer::StopServing()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first, the reverse of the order in Serve, so that nobody finds the name with
    // no objects behind it.
    if (m_bOwnsName) {
        bus.unregisterService(QLatin1String(CDocumentAutomation::kService));
        m_bOwnsName = false;
    }
    if (m_pWindowService) {
        // Taken off the bus before it is destroyed, so that no call can be routed to a deleted
        // object.
        bus.unregisterObject(QLatin1String(kMainWindowObjectPath));
        m_pWindowService.reset();
    }
    if (m_pAutomation) {
        bus.unregisterObject(QLatin1String(CDocumentAutomation::kObjectPath));
        m_pAutomation.reset();
    }
}

void CAutomationServer::AnnounceChanges()
{
    if (m_pAutomation)
        m_pAutomation->AnnounceChanges();
}

void CAutomationServer::OnLastClientGone()
{
    // Started for automation: the program lives as long as its clients, unless a hand-over
    // has given its window to the user.
    if (!m_bStartedNormally && !m_bUserControl)
        QCoreApplication::exit(0);
}

void CAutomationServer::PostCommand(int commandId)
{
    // Runs once the event loop does, as a command chosen in the window would.
    QMetaObject::invokeMethod(this, [this, commandId] { emit CommandPosted(commandId); }, Qt::QueuedConnection);
    // Raised at once, ahead of the queued command, so the window is asked forward before
    // CommandPosted arrives. There is no activation token to pass on.
    emit ActivationRequested(QString());
}

bool CAutomationServer::EditorHasOpenWindows()
{
    return m_editorSession.EditorHasOpenWindows();
}

bool CAutomationServer::HasWindow(Window window) const
{
    switch (window) {
    case Window::Libraries: return m_commands.IsAvailable(kCmdLibraries);
    // The tutorial wizard is the wizard sheet in its tutorial mode.
    case Window::Wizard:
    case Window::Tutorial: return m_commands.IsAvailable(kCmdWizard);
    }
    return false;
}

void CAutomationServer::RunLibrariesDialog()
{
    emit ActivationRequested(QString());
    m_host.RunLibrariesDialog();
}

bool CAutomationServer::RunWizardDialog()
{
    return m_host.RunWizardDialog();
}

void CAutomationServer::RunTutorialWizard(const char *name)
{
    m_host.RunTutorialWizard(name);
}

bool CAutomationServer::ModalWindowOpen() const
{
    return m_host.ModalWindowOpen();
}

bool CAutomationServer::PersonAtWindow() const
{
    return m_host.PersonAtWindow();
}

std::shared_ptr<const ResolutionIndex> CAutomationServer::CurrentResolution(const KpjProject &project) const
{
    return m_host.CurrentResolution(project);
}

bool CAutomationServer::AskToSaveChanges()
{
    return m_host.AskToSaveChanges();
}
