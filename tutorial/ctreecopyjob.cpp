#include "tutorial/ctreecopyjob.h"

#include <QFile>
#include <QMetaObject>

#include <chrono>

CTreeCopyJob::CTreeCopyJob(std::string source, std::string destination, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_destination(std::move(destination))
{
}

CTreeCopyJob::~CTreeCopyJob()
{
    Cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void CTreeCopyJob::Start()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this] { Run(); });
}

void CTreeCopyJob::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CTreeCopyJob::Run()
{
    using Clock = std::chrono::steady_clock;
    // A redraw per block of a large file, or per file of ten thousand small ones, would
    // keep the window busier than the disk.
    constexpr auto kInterval = std::chrono::milliseconds(30);
    m_total = MeasureTree(m_source);
    const qulonglong total = m_total.bytes;
    Clock::time_point lastReport{};
    TreeCopyOptions options;
    options.cancel = &m_cancel;
    options.fileStarted = [&](const std::string &file) {
        if (m_fileHook)
            m_fileHook(file);
        const Clock::time_point now = Clock::now();
        if (now - lastReport < kInterval)
            return;
        lastReport = now;
        emit FileStarted(QFile::decodeName(file.c_str()));
    };
    qulonglong done = 0;
    options.bytesCopied = [&](std::uint64_t bytes) {
        done = bytes;
        const Clock::time_point now = Clock::now();
        if (now - lastReport < kInterval)
            return;
        lastReport = now;
        emit BytesCopied(done, total);
    };
    m_result = CopyDirectoryTree(m_source, m_destination, options);
    emit BytesCopied(done, total);
    // Finished is delivered in the thread the job lives in, after this thread is done
    // with the result.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Wait();
            m_finished = true;
            emit Finished();
        },
        Qt::QueuedConnection);
}
