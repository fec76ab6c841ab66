#pragma once
// The archiver's window: the project being archived, the archive's file (with a save-file
// chooser), whether the library directories go in too, whether directories that cannot be
// read are left out (and listed) instead of failing the run, a progress bar that follows
// the bytes stored with the entry being stored and the entries' count, and Archive / Cancel. The archive is written on a thread of its own, so the
// window stays live and Cancel stops it between blocks; a cancelled run leaves nothing.

#include <QDialog>

#include <atomic>
#include <memory>
#include <thread>

#include "tools/archive/archivewriter.h"

class IUserPrompt;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CArchiveWindow : public QDialog {
    Q_OBJECT

public:
    CArchiveWindow(ArchiveProject project, IUserPrompt &prompt, QWidget *parent = nullptr);
    ~CArchiveWindow() override;

    // The archive's file proposed at the start: <primary directory's parent>/<name>.tar.gz.
    static QString ProposedArchive(const ArchiveProject &project);

    bool IsRunning() const { return m_worker.joinable(); }
    // The check box "Also store the library directories".
    void SetWithLibraries(bool withLibraries);
    // The check box "Leave out directories that cannot be read".
    void SetSkipUnreadable(bool skip);

protected:
    void reject() override;

private:
    void OnBrowse();
    void OnArchive();
    void OnProgress(const ArchiveProgress &progress);
    void OnFinished(ArchiveResult result, const QString &error, const ArchiveReport &report);
    void SetRunning(bool running);

    ArchiveProject m_project;
    IUserPrompt &m_prompt;
    QLineEdit *m_pProject;
    QLineEdit *m_pOutput;
    QPushButton *m_pBrowse;
    QCheckBox *m_pWithLibraries;
    QCheckBox *m_pSkipUnreadable;
    QProgressBar *m_pProgress;
    QLabel *m_pStoring;
    QPushButton *m_pArchive;
    QPushButton *m_pCancel;
    std::atomic<bool> m_cancel{false};
    std::thread m_worker;
};
