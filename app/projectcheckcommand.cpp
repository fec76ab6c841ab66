/*
 * Runs one project check at a time. Start creates the InProgress object, whose existence marks a
 * check as running; the run's Finished or Cancelled signal leads to End, which destroys it and
 * emits Ended. Stop ends a check from outside.
 */
#include "app/projectcheckcommand.h"

#include "app/documentgate.h"

struct CProjectCheckCommand::InProgress {
    InProgress(CDocumentGate &gate, KpjProject project, CProjectCheckRun::DiskTest test, QWidget *window)
        : modal(gate), run(std::make_unique<CProjectCheckRun>(std::move(project), std::move(test), window))
    {
    }
    // Deleted from the event loop: its signal may be on the stack when the check goes.
    ~InProgress()
    {
        if (run)
            run.release()->deleteLater();
    }
    InProgress(const InProgress &) = delete;
    InProgress &operator=(const InProgress &) = delete;

    // Declared before run and so destroyed after it: the gate's modal state lasts until the run
    // has been let go.
    const CDocumentGate::ModalRun modal;
    std::unique_ptr<CProjectCheckRun> run;
};

CProjectCheckCommand::CProjectCheckCommand(CDocumentGate &gate, QWidget *window, IHelpService *help)
    : m_gate(gate), m_pWindow(window), m_pHelp(help)
{
}

CProjectCheckCommand::~CProjectCheckCommand()
{
    Stop();
}

bool CProjectCheckCommand::Start(KpjProject project, CProjectCheckRun::DiskTest test)
{
    if (m_pRun)
        return false;
    m_pRun = std::make_unique<InProgress>(m_gate, std::move(project), std::move(test), m_pWindow);
    CProjectCheckRun &run = *m_pRun->run;
    connect(&run, &CProjectCheckRun::Finished, this, [this, &run](const std::vector<ProjectFinding> &findings) {
        {
            CCheckProjectDlg dialog(findings, run.Project().entries, m_pWindow);
            dialog.SetHelpService(m_pHelp);
            if (m_relocation)
                dialog.SetRelocation(m_relocation());
            dialog.exec();
            if (dialog.ChangedLibraries())
                emit LibrariesChanged();
        }
        // Comes after the block, so that the dialog is destroyed before the run is handed to
        // deleteLater.
        End();
    });
    connect(&run, &CProjectCheckRun::Cancelled, this, &CProjectCheckCommand::End);
    run.Start();
    return true;
}

CProjectCheckRun *CProjectCheckCommand::Running() const
{
    return m_pRun ? m_pRun->run.get() : nullptr;
}

void CProjectCheckCommand::Stop()
{
    // Deletes the run right here, unlike InProgress's destructor, which then finds run empty and
    // has nothing to defer.
    if (m_pRun)
        m_pRun->run.reset();
    m_pRun.reset();
}

void CProjectCheckCommand::End()
{
    m_pRun.reset();
    emit Ended();
}
