/*
 * Runs one tree copy behind a modal dialog and hands back the job's result. Run starts the job,
 * which reports through three signals: the file name, the bytes done and the end. Cancelling only
 * asks the job to stop; the dialog closes when Finished arrives, so a cancelled copy and a
 * complete one leave by the same path. m_ended is what Run and reject use to tell whether the job
 * is over.
 */
#include "wizard/ctreecopydlg.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "tutorial/ctreecopyjob.h"

CTreeCopyDlg::CTreeCopyDlg(const std::string &source, const std::string &destination, QWidget *parent)
    : QDialog(parent), m_job(std::make_unique<CTreeCopyJob>(source, destination))
{
    setObjectName(QStringLiteral("treeCopyDialog"));
    setWindowTitle(tr("Making a working copy"));
    setAccessibleName(windowTitle());
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // Both names go in with one arg() call, so a "%2" within the source path is not replaced by
    // the destination.
    auto *heading = new QLabel(tr("Copying %1 to %2").arg(QFile::decodeName(source.c_str()),
                                                         QFile::decodeName(destination.c_str())));
    heading->setObjectName(QStringLiteral("copyHeading"));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    m_file = new QLabel(tr("Preparing..."));
    m_file->setObjectName(QStringLiteral("copyFile"));
    m_file->setAccessibleName(tr("File being copied"));
    // Plain text keeps a file name with markup characters from being rendered as rich text.
    m_file->setTextFormat(Qt::PlainText);
    m_file->setMinimumWidth(420);
    layout->addWidget(m_file);

    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("copyProgress"));
    m_bar->setAccessibleName(tr("Copy progress"));
    m_bar->setRange(0, kBarSteps);
    m_bar->setValue(0);
    layout->addWidget(m_bar);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAccessibleName(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::rejected, this, &CTreeCopyDlg::reject);
    layout->addWidget(buttons);

    connect(m_job.get(), &CTreeCopyJob::FileStarted, this, &CTreeCopyDlg::OnFileStarted);
    connect(m_job.get(), &CTreeCopyJob::BytesCopied, this, &CTreeCopyDlg::OnBytesCopied);
    connect(m_job.get(), &CTreeCopyJob::Finished, this, &CTreeCopyDlg::OnFinished);
}

// Defined here because the unique_ptr needs the complete CTreeCopyJob to delete it; the header
// only declares that class.
CTreeCopyDlg::~CTreeCopyDlg() = default;

TreeCopyResult CTreeCopyDlg::Run()
{
    m_job->Start();
    // If Finished was already handled during Start, accept() has come and gone, and exec() would
    // wait for an end that is not signalled again.
    if (!m_ended)
        exec();
    m_job->Wait();
    return m_job->Result();
}

void CTreeCopyDlg::reject()
{
    // While the job runs, the base reject() is not called, so the dialog stays up until OnFinished
    // closes it.
    if (m_ended) {
        QDialog::reject();
        return;
    }
    m_job->Cancel();
    m_cancel->setEnabled(false);
    m_file->setText(tr("Cancelling: removing what was copied..."));
}

void CTreeCopyDlg::OnFileStarted(const QString &source)
{
    // The disabled button doubles as the mark of a cancelled copy: a file name that still arrives
    // must not overwrite the cancelling text.
    if (m_cancel->isEnabled())
        m_file->setText(source);
}

void CTreeCopyDlg::OnBytesCopied(qulonglong done, qulonglong total)
{
    // A total of 0 shows a full bar and avoids the division. 1 of 4 bytes gives 0.25, which is
    // step 2500 of 10000; a count above the total is held at 10000.
    const double part = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
    m_bar->setValue(static_cast<int>(std::min(part, 1.0) * kBarSteps));
}

void CTreeCopyDlg::OnFinished()
{
    m_ended = true;
    // Accepted even after a cancel: the outcome is read from the job, not from the dialog's code.
    accept();
}

TreeCopyResult CopyTreeWithProgress(QWidget *parent, const std::string &source, const std::string &destination)
{
    CTreeCopyDlg dialog(source, destination, parent);
    return dialog.Run();
}
