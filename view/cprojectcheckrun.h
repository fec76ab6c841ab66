#pragma once
// The project check as the window runs it: on a worker thread, over a copy of the project
// taken on the window's thread before it starts (nothing on the worker touches the
// document), while the event loop goes on (the window keeps answering the bus). A
// window-modal progress dialog appears once the check has run for half a second; its Cancel
// stops the check before its next entry. Finished or Cancelled is emitted once, on the
// window's thread, from the event loop; a slot of either deletes the object with deleteLater.

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "project/projectcheck.h"

class QTimer;
class QWidget;

class CProjectCheckRun : public QObject {
    Q_OBJECT

public:
    using DiskTest = std::function<LibraryAbsence(LibraryType, const std::string &)>;

    // diskTest: the libraries' test on disk, called on the worker; none: the file system's.
    // window: the one the progress dialog is modal to.
    CProjectCheckRun(KpjProject project, DiskTest diskTest, QWidget *window);
    // Stops a check still running and waits for its thread.
    ~CProjectCheckRun() override;

    void Start();
    // The copy that is checked; the findings' entry indexes are into its entries.
    const KpjProject &Project() const { return m_project; }
    // Until Finished or Cancelled (none after); hidden for the first half second.
    QProgressDialog *ProgressDialog() const { return m_pProgress; }

    static constexpr int kShowAfterMs = 500;
    // How often the dialog's bar follows the worker.
    static constexpr int kProgressEveryMs = 100;

signals:
    void Finished(const std::vector<ProjectFinding> &findings);
    void Cancelled();

private:
    // On the window's thread, once the worker has ended: none when it was stopped.
    void WorkerDone(std::optional<std::vector<ProjectFinding>> findings);
    void ShowProgress();

    KpjProject m_project;
    DiskTest m_diskTest;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nDone{0};
    // A child of the window (it may go with it), else deleted here.
    QPointer<QProgressDialog> m_pProgress;
    QPointer<QProgressBar> m_pBar; // owned by the progress dialog
    QTimer *m_pProgressTimer; // owned by this
    std::thread m_worker;     // last: it ends before what it uses goes
};
