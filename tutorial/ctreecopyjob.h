#pragma once
// A tree copy on a thread of its own, so that the window never waits for the disk. The
// job tells, by queued signals, the file being copied and the bytes done (at most every
// few milliseconds), and finishes with the copy's result. Cancel stops it between two
// blocks; the copy then removes what it had made before it finishes.

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "tutorial/treecopy.h"

class CTreeCopyJob : public QObject {
    Q_OBJECT
public:
    CTreeCopyJob(std::string source, std::string destination, QObject *parent = nullptr);
    // Cancels a copy still running and waits for it.
    ~CTreeCopyJob() override;

    // Measures the tree (for total) and starts the copy; once only.
    void Start();
    void Cancel() { m_cancel.store(true); }
    bool IsRunning() const { return m_thread.joinable() && !m_finished; }
    // Waits for the copy's thread; the result is final afterwards.
    void Wait();

    const TreeCopyResult &Result() const { return m_result; }
    // The tree's size as measured before the copy.
    const TreeSize &Total() const { return m_total; }
    // Called on the copy's thread as each file starts, before its bytes; set before Start.
    // Tests hold the copy there.
    void SetFileHook(std::function<void(const std::string &source)> hook) { m_fileHook = std::move(hook); }

signals:
    void FileStarted(const QString &source);
    void BytesCopied(qulonglong done, qulonglong total);
    // In the job's thread of creation, once the copy's thread has ended.
    void Finished();

private:
    void Run();

    std::string m_source;
    std::string m_destination;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
    bool m_finished = false;
    TreeCopyResult m_result;
    TreeSize m_total;
    std::function<void(const std::string &)> m_fileHook;
};
