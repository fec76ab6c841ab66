#pragma once
// The Check Project command's run: the check over a copy of the project (CProjectCheckRun,
// off the window's thread), the modal state that keeps the document's changers out while it
// runs, and the findings' dialog when it ends. One check at a time.

#include <QObject>

#include <functional>
#include <memory>

#include "project/kpjfile.h"
#include "view/ccheckprojectdlg.h"
#include "view/cprojectcheckrun.h"

class CDocumentGate;
class IHelpService;
class QWidget;

class CProjectCheckCommand : public QObject {
    Q_OBJECT

public:
    // window: the one the progress and the findings' dialogs belong to; help: the findings'
    // dialog's help (none: no help).
    CProjectCheckCommand(CDocumentGate &gate, QWidget *window, IHelpService *help);
    // A check still running is stopped.
    ~CProjectCheckCommand() override;
    CProjectCheckCommand(const CProjectCheckCommand &) = delete;
    CProjectCheckCommand &operator=(const CProjectCheckCommand &) = delete;

    // Starts the check of project and returns at once; false (nothing started) while one
    // runs.
    bool Start(KpjProject project, CProjectCheckRun::DiskTest test);
    // The check that runs, until its findings' dialog has closed or it was cancelled; none
    // when no check runs.
    CProjectCheckRun *Running() const;
    // Stops a check still running and waits for it, before the window goes.
    void Stop();
    // What the findings' dialog's Find... and Use this stand on, made when the dialog opens
    // (none: the dialog offers neither).
    void SetRelocation(std::function<LibraryRelocationServices()> services) { m_relocation = std::move(services); }

signals:
    // The findings' dialog changed libraries of the document (Use this); before Ended.
    void LibrariesChanged();
    // A check's findings' dialog has closed, or the check was cancelled.
    void Ended();

private:
    struct InProgress;
    void End();

    CDocumentGate &m_gate;
    QWidget *m_pWindow;
    IHelpService *m_pHelp;
    std::function<LibraryRelocationServices()> m_relocation;
    std::unique_ptr<InProgress> m_pRun;
};
