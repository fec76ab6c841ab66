#include "view/cprojectcheckrun.h"

#include <QCoreApplication>
#include <QTimer>

CProjectCheckRun::CProjectCheckRun(KpjProject project, DiskTest diskTest, QWidget *window)
    : m_project(std::move(project))
    , m_diskTest(std::move(diskTest))
    , m_pProgress(new QProgressDialog(window))
    , m_pBar(new QProgressBar(m_pProgress))
    , m_pProgressTimer(new QTimer(this))
{
    m_pProgress->setObjectName(QStringLiteral("checkProgressDialog"));
    m_pProgress->setWindowTitle(tr("Check Project"));
    m_pProgress->setLabelText(tr("Checking the project's libraries..."));
    m_pProgress->setCancelButtonText(QCoreApplication::translate("DialogButtons", "Cancel"));
    m_pProgress->setWindowModality(Qt::WindowModal);
    // The bar is set directly: QProgressDialog::setValue of a modal dialog would run the
    // event loop from inside the timer that follows the worker.
    m_pProgress->setBar(m_pBar);
    m_pProgress->setAutoReset(false);
    m_pProgress->setAutoClose(false);
    m_pProgress->setRange(0, static_cast<int>(m_project.entries.size()));
    // The dialog's own timer shows it after the minimum duration, counted from here.
    m_pProgress->setMinimumDuration(kShowAfterMs);
    m_pProgress->setValue(0);
    // Cancel, the window's close button and Escape all stop the check.
    connect(m_pProgress, &QProgressDialog::canceled, this, [this] { m_bCancel = true; });
    connect(m_pProgress, &QDialog::rejected, this, [this] { m_bCancel = true; });
    m_pProgressTimer->setInterval(kProgressEveryMs);
    connect(m_pProgressTimer, &QTimer::timeout, this, &CProjectCheckRun::ShowProgress);
}

CProjectCheckRun::~CProjectCheckRun()
{
    m_bCancel = true;
    if (m_worker.joinable())
        m_worker.join();
    delete m_pProgress;
}

void CProjectCheckRun::Start()
{
    m_pProgressTimer->start();
    m_worker = std::thread([this] {
        ProjectCheckControl control;
        control.testOnDisk = m_diskTest;
        control.proceed = [this](int done) {
            m_nDone.store(done, std::memory_order_relaxed);
            return !m_bCancel.load();
        };
        auto findings = CheckProject(m_project, control);
        // Posted to this object: dropped unheard if it is deleted first (after the join).
        QMetaObject::invokeMethod(
            this, [this, findings = std::move(findings)]() mutable { WorkerDone(std::move(findings)); },
            Qt::QueuedConnection);
    });
}

void CProjectCheckRun::ShowProgress()
{
    if (m_pBar != nullptr)
        m_pBar->setValue(m_nDone.load(std::memory_order_relaxed));
}

void CProjectCheckRun::WorkerDone(std::optional<std::vector<ProjectFinding>> findings)
{
    m_pProgressTimer->stop();
    // Gone, so that its own timer cannot show it after the end.
    delete m_pProgress;
    if (findings)
        emit Finished(*findings);
    else
        emit Cancelled();
}
