#include "libedit/namechangepreview.h"

#include <memory>

CNameChangePreview::CNameChangePreview(QObject *parent) : QObject(parent) {}

CNameChangePreview::~CNameChangePreview()
{
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CNameChangePreview::Start(KpjProject project)
{
    const long start = ++m_started;
    m_bIndexReady = false;
    {
        std::lock_guard lock(m_mutex);
        m_project = std::move(project);
        m_startSerial = start;
        m_bRestart = true;
        // The last request is asked again of the new index: an answer from the old one is
        // dropped.
        if (m_lastEdits) {
            m_edits = *m_lastEdits;
            m_editsSerial = ++m_requested;
        }
    }
    if (!m_worker.joinable())
        m_worker = std::thread([this] { Run(); });
    m_wake.notify_all();
}

void CNameChangePreview::Request(std::vector<LibraryEdit> edits)
{
    const long serial = ++m_requested;
    m_lastEdits = edits;
    {
        std::lock_guard lock(m_mutex);
        m_edits = std::move(edits);
        m_editsSerial = serial;
    }
    m_wake.notify_all();
}

void CNameChangePreview::Run()
{
    std::unique_ptr<ResolutionPreview> preview;
    long start = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_bStop || m_project || (preview && m_edits); });
        if (m_bStop)
            return;
        if (m_project) {
            const KpjProject project = std::move(*m_project);
            m_project.reset();
            m_bRestart = false;
            start = m_startSerial;
            lock.unlock();
            preview.reset();
            ResolutionBuildControl control;
            control.proceed = [this](int, int) { return !m_bStop && !m_bRestart; };
            std::optional<ResolutionIndex> index = BuildResolutionIndex(project, control);
            if (index) {
                preview = std::make_unique<ResolutionPreview>(std::make_shared<const ResolutionIndex>(std::move(*index)));
                // Posted to this object: dropped unheard if it is deleted first (after the join).
                QMetaObject::invokeMethod(this, [this, start] { Built(start); }, Qt::QueuedConnection);
            }
            lock.lock();
            continue;
        }
        const std::vector<LibraryEdit> edits = std::move(*m_edits);
        m_edits.reset();
        const long serial = m_editsSerial;
        lock.unlock();
        PreviewResult result = preview->Preview(edits);
        const long read = preview->DirectoriesRead();
        QMetaObject::invokeMethod(
            this,
            [this, start, serial, read, result = std::move(result)]() mutable {
                Answered(start, serial, read, std::move(result));
            },
            Qt::QueuedConnection);
        lock.lock();
    }
}

void CNameChangePreview::Built(long start)
{
    if (start != m_started)
        return; // the index of a project that a later Start replaced
    m_bIndexReady = true;
    emit IndexReady();
}

void CNameChangePreview::Answered(long start, long serial, long read, PreviewResult result)
{
    // An answer from an index that a later Start replaced, or to a request that a newer one
    // replaced, would show the effect of operations the dialog no longer holds.
    if (start != m_started || serial != m_requested)
        return;
    m_answered = serial;
    m_directoriesRead = read;
    m_result = std::move(result);
    emit Ready();
}
