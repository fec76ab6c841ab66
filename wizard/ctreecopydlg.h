#pragma once
// The progress of a tutorial's working copy: the file being copied, a bar by bytes, and
// Cancel. The copy runs on a thread of its own (CTreeCopyJob), so the window stays live;
// the dialog closes when the copy has ended, cancelled ones after their cleanup.

#include <QDialog>

#include <memory>
#include <string>

#include "tutorial/treecopy.h"

class CTreeCopyJob;
class QLabel;
class QProgressBar;
class QPushButton;

class CTreeCopyDlg : public QDialog {
    Q_OBJECT
public:
    CTreeCopyDlg(const std::string &source, const std::string &destination, QWidget *parent = nullptr);
    ~CTreeCopyDlg() override;

    // Starts the copy and waits, with the dialog up, until it has ended.
    TreeCopyResult Run();

    // Escape and the window's close button cancel the copy as Cancel does; the dialog
    // stays until the copy has stopped.
    void reject() override;

    // For tests: the job the dialog runs.
    CTreeCopyJob &Job() { return *m_job; }

    static constexpr int kBarSteps = 10000;

private:
    void OnFileStarted(const QString &source);
    void OnBytesCopied(qulonglong done, qulonglong total);
    void OnFinished();

    std::unique_ptr<CTreeCopyJob> m_job;
    QLabel *m_file;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    bool m_ended = false;
};

// The copier a working copy runs with this dialog over parent.
TreeCopyResult CopyTreeWithProgress(QWidget *parent, const std::string &source, const std::string &destination);
