/*
 * Shows the archiver's dialog and runs WriteProjectArchive on a worker thread. OnArchive copies
 * the settings out of the widgets and starts the worker, which posts OnProgress and one last
 * OnFinished back to the window's thread. The joinable m_worker is what marks a run as going on,
 * so OnFinished has to join it before another can start. The two threads share m_cancel: the
 * window sets it and the writer polls it.
 */
#include "tools/archive/archivewindow.h"

#include <QCheckBox>
#include <QPointer>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/core/iuserprompt.h"
#include "tools/archive/archivemessages.h"

namespace {

// The bar's steps: a thousandth of the bytes each (a count of bytes may not fit an int).
constexpr int kProgressSteps = 1000;

// The object name is a fixed identifier for finding the widget in code; the accessible name is
// translated text for assistive tools.
void Name(QWidget *widget, const char *objectName, const QString &accessibleName)
{
    widget->setObjectName(QLatin1String(objectName));
    widget->setAccessibleName(accessibleName);
}

} // namespace

// Keeps its own project but only a reference to prompt, which must outlive the window. Widgets
// made without a parent get one when the layouts holding them are installed on the dialog.
CArchiveWindow::CArchiveWindow(ArchiveProject project, IUserPrompt &prompt, QWidget *parent)
    : QDialog(parent), m_project(std::move(project)), m_prompt(prompt)
{
    setWindowTitle(tr("Archive Project"));
    setObjectName(QStringLiteral("archiveWindow"));

    // Paths are bytes in the file system's encoding, so they pass through decodeName for display
    // and encodeName on the way back.
    m_pProject = new QLineEdit(QFile::decodeName(m_project.projectFile.c_str()));
    m_pProject->setReadOnly(true);
    Name(m_pProject, "project", tr("Project"));
    m_pOutput = new QLineEdit(ProposedArchive(m_project));
    Name(m_pOutput, "archiveFile", tr("Archive file"));
    m_pBrowse = new QPushButton(tr("&Browse..."));
    Name(m_pBrowse, "browse", tr("Browse"));
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(m_pOutput, 1);
    outputRow->addWidget(m_pBrowse);
    m_pWithLibraries = new QCheckBox(tr("Also store the &library directories"));
    Name(m_pWithLibraries, "withLibraries", tr("Also store the library directories"));
    m_pSkipUnreadable = new QCheckBox(tr("Leave out &directories that cannot be read"));
    Name(m_pSkipUnreadable, "skipUnreadable", tr("Leave out directories that cannot be read"));

    auto *form = new QFormLayout;
    auto *projectLabel = new QLabel(tr("Project:"));
    projectLabel->setBuddy(m_pProject);
    auto *outputLabel = new QLabel(tr("&Archive file:"));
    outputLabel->setBuddy(m_pOutput);
    form->addRow(projectLabel, m_pProject);
    form->addRow(outputLabel, outputRow);
    form->addRow(QString(), m_pWithLibraries);
    form->addRow(QString(), m_pSkipUnreadable);

    m_pProgress = new QProgressBar;
    // A range of 0 to 1 at value 0 shows an empty bar; a range of 0 to 0 would show a busy one.
    m_pProgress->setRange(0, 1);
    m_pProgress->setValue(0);
    Name(m_pProgress, "progress", tr("Progress"));
    m_pStoring = new QLabel(tr("Ready"));
    Name(m_pStoring, "storing", tr("Entry being stored"));
    m_pStoring->setTextInteractionFlags(Qt::NoTextInteraction);

    auto *buttons = new QDialogButtonBox;
    m_pArchive = buttons->addButton(tr("A&rchive"), QDialogButtonBox::AcceptRole);
    Name(m_pArchive, "archive", tr("Archive"));
    m_pArchive->setDefault(true);
    m_pCancel = buttons->addButton(QDialogButtonBox::Cancel);
    Name(m_pCancel, "cancel", tr("Cancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pProgress);
    layout->addWidget(m_pStoring);
    layout->addWidget(buttons);
    setMinimumWidth(520);

    connect(m_pBrowse, &QPushButton::clicked, this, &CArchiveWindow::OnBrowse);
    connect(m_pArchive, &QPushButton::clicked, this, &CArchiveWindow::OnArchive);
    // Goes to the override below, as Escape does, so both stop a running archive before they can
    // close the window.
    connect(m_pCancel, &QPushButton::clicked, this, &CArchiveWindow::reject);
}

CArchiveWindow::~CArchiveWindow()
{
    // The flag goes first so that the join waits only until the writer's next check. The join is
    // needed because the worker uses m_cancel, and because destroying a joinable std::thread ends
    // the program.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

// For /work/app and app.v2.kpj this gives /work/app.v2.tar.gz: completeBaseName drops only the
// last suffix. The parent directory is used because the writer refuses an archive inside a
// directory it stores.
QString CArchiveWindow::ProposedArchive(const ArchiveProject &project)
{
    const QFileInfo primary(QFile::decodeName(project.primaryDirectory.c_str()));
    const QString name = QFileInfo(QFile::decodeName(project.projectFile.c_str())).completeBaseName();
    return primary.absolutePath() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("project") : name)
           + QStringLiteral(".tar.gz");
}

void CArchiveWindow::SetWithLibraries(bool withLibraries)
{
    m_pWithLibraries->setChecked(withLibraries);
}

void CArchiveWindow::SetSkipUnreadable(bool skip)
{
    m_pSkipUnreadable->setChecked(skip);
}

// Starts the chooser at the file now in the field; when nothing is chosen, the field stays as it
// is.
void CArchiveWindow::OnBrowse()
{
    FileChooserRequest request;
    request.title = MessageId{"Archive", QT_TRANSLATE_NOOP("Archive", "Archive the project as")};
    const QFileInfo current(m_pOutput->text());
    request.directory = QFile::encodeName(current.absolutePath()).toStdString();
    request.initialName = QFile::encodeName(current.fileName()).toStdString();
    request.defaultSuffix = "tar.gz";
    request.filter = MessageId{
        "Archive", QT_TRANSLATE_NOOP("Archive", "Compressed Tar Archive (*.tar.gz)|*.tar.gz|Zip Archive (*.zip)|*.zip||")};
    if (const auto chosen = m_prompt.ChooseSaveFile(request))
        m_pOutput->setText(QFile::decodeName(chosen->c_str()));
}

// Cancel is not among these widgets, as it has to stay usable during a run.
void CArchiveWindow::SetRunning(bool running)
{
    m_pOutput->setEnabled(!running);
    m_pBrowse->setEnabled(!running);
    m_pWithLibraries->setEnabled(!running);
    m_pSkipUnreadable->setEnabled(!running);
    m_pArchive->setEnabled(!running);
}

void CArchiveWindow::OnArchive()
{
    // Assigning to m_worker while it is joinable would end the program.
    if (IsRunning())
        return;
    // The widgets are read here, on the window's thread; the worker gets copies.
    ArchiveOptions options;
    options.output = QFile::encodeName(m_pOutput->text().trimmed()).toStdString();
    options.withLibraries = m_pWithLibraries->isChecked();
    options.skipUnreadableDirectories = m_pSkipUnreadable->isChecked();
    if (!IsArchiveName(options.output)) {
        m_prompt.Show(kArchiveNameMessage, PromptIcon::Error);
        return;
    }
    // Still true if the run before was cancelled, which would stop this one at once.
    m_cancel = false;
    SetRunning(true);
    m_pStoring->setText(tr("Collecting the files..."));
    // Shows a busy bar while the tree is being planned, when no totals are known; the first
    // OnProgress sets a real range.
    m_pProgress->setRange(0, 0);
    // The worker reports through queued calls: the window is touched on its own thread only.
    QPointer<CArchiveWindow> self(this);
    // The worker uses this only to reach m_cancel, which holds because the destructor joins before
    // the members go. The queued calls can come later than that, so they test self instead.
    m_worker = std::thread([this, self, options, project = m_project] {
        std::string error;
        ArchiveReport report;
        // Passes no note function; the directories left out come back in report.
        const ArchiveResult result = WriteProjectArchive(
            project, options,
            [self](const ArchiveProgress &progress) {
                QMetaObject::invokeMethod(self, [self, progress] { if (self) self->OnProgress(progress); },
                                          Qt::QueuedConnection);
            },
            nullptr, &m_cancel, error, &report);
        const QString text = QString::fromStdString(error);
        QMetaObject::invokeMethod(self, [self, result, text, report] { if (self) self->OnFinished(result, text, report); },
                                  Qt::QueuedConnection);
    });
}

void CArchiveWindow::OnProgress(const ArchiveProgress &progress)
{
    m_pProgress->setRange(0, kProgressSteps);
    // With 512 KB of 2 MB stored, part is 0.25 and the bar stands at 250. Without a byte total the
    // finished entries count: index is the entry being stored, so entry 3 of 4 gives 2/4.
    const double part = progress.bytesTotal > 0 ? static_cast<double>(progress.bytesDone) / progress.bytesTotal
                        : progress.total > 0    ? static_cast<double>(progress.index - 1) / progress.total
                                                : 0.0;
    m_pProgress->setValue(static_cast<int>(part * kProgressSteps));
    m_pStoring->setText(tr("Storing %1 (entry %2 of %3)")
                            .arg(QString::fromStdString(progress.name))
                            .arg(progress.index)
                            .arg(progress.total));
}

void CArchiveWindow::OnFinished(ArchiveResult result, const QString &error, const ArchiveReport &report)
{
    // Posting this call is the worker's last act, so the join is short. It also makes IsRunning()
    // false, which lets the next Archive start and Cancel close the window.
    if (m_worker.joinable())
        m_worker.join();
    SetRunning(false);
    switch (result) {
    case ArchiveResult::Written:
        m_pProgress->setRange(0, 1);
        m_pProgress->setValue(1);
        // The field was disabled during the run, so it still names the file that was written.
        m_pStoring->setText(tr("Written: %1").arg(m_pOutput->text()));
        m_pCancel->setText(tr("Close"));
        m_pCancel->setAccessibleName(tr("Close"));
        if (!report.skipped.empty()) {
            // Each item starts with a line break because the message puts its argument straight
            // after the colon.
            std::string list;
            for (const UnreadableDirectory &left : report.skipped)
                list += "\n" + left.path + ": " + left.reason;
            m_pStoring->setText(tr("Written: %1 (unreadable directories left out: %2)")
                                    .arg(m_pOutput->text())
                                    .arg(report.skipped.size()));
            m_prompt.Show(UserMessage(kArchiveSkippedMessage, {list}), PromptIcon::Exclamation);
        }
        break;
    case ArchiveResult::Cancelled:
        m_pProgress->setRange(0, 1);
        m_pProgress->setValue(0);
        m_pStoring->setText(tr("Cancelled: no archive was written"));
        break;
    case ArchiveResult::Failed:
        m_pProgress->setRange(0, 1);
        m_pProgress->setValue(0);
        m_pStoring->setText(tr("Failed: no archive was written"));
        // The structured reason is preferred because its parts can be shown as a message of their
        // own; error holds only English text.
        if (report.failure)
            m_prompt.Show(UserMessage(kArchiveFailedMessage, {}, ReasonMessage(*report.failure)),
                          PromptIcon::Error);
        else
            m_prompt.Show(UserMessage(kArchiveFailedMessage, {error.toStdString()}), PromptIcon::Error);
        break;
    }
}

void CArchiveWindow::reject()
{
    // Cancel stops a running archive first; once it has stopped, Cancel closes the window.
    if (IsRunning()) {
        // Does not wait: the writer sees the flag at its next check, and OnFinished then joins the
        // thread and enables the widgets again.
        m_cancel = true;
        return;
    }
    QDialog::reject();
}
