#pragma once
// What the pending edits of a library dialog would do to name resolution, worked out off
// the window's thread. Start builds the project's resolution index on a worker; one
// ResolutionPreview is kept there until the next Start, so a library that an edit adds is
// read once however often the edits change. A request made while the worker is busy waits
// for it, and only the newest waiting request is run.

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "project/kpjfile.h"
#include "project/resolutionpreview.h"

class CNameChangePreview : public QObject {
    Q_OBJECT

public:
    explicit CNameChangePreview(QObject *parent = nullptr);
    // Stops a build that still runs and waits for the worker (a preview in hand ends
    // first; it reads at most the directories its edits add).
    ~CNameChangePreview() override;

    // Builds the index of this project on the worker; called again (the document changed
    // under the dialog), the earlier index and its preview are dropped.
    void Start(KpjProject project);
    // Works out the effect of the edits against the project's list; Ready follows.
    void Request(std::vector<LibraryEdit> edits);

    bool IsIndexReady() const { return m_bIndexReady; }
    // The answer to the last request has arrived (Result).
    bool IsCurrent() const { return m_requested != 0 && m_answered == m_requested; }
    // The latest answer; none before the first.
    const std::optional<PreviewResult> &Result() const { return m_result; }
    // How many directories the preview behind Result has read beyond the index's (the
    // libraries that edits added, once each).
    long DirectoriesRead() const { return m_directoriesRead; }

signals:
    void IndexReady();
    void Ready();

private:
    void Run();
    void Built(long start);
    void Answered(long start, long serial, long read, PreviewResult result);

    // Shared with the worker, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<KpjProject> m_project;
    std::optional<std::vector<LibraryEdit>> m_edits;
    long m_editsSerial = 0;
    long m_startSerial = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bRestart{false}; // a newer project waits: the build in hand ends

    // The window's thread only.
    long m_started = 0;   // Start calls so far
    long m_requested = 0; // requests so far
    long m_answered = 0;  // the request whose answer is Result
    bool m_bIndexReady = false;
    long m_directoriesRead = 0;
    std::optional<std::vector<LibraryEdit>> m_lastEdits;
    std::optional<PreviewResult> m_result;

    std::thread m_worker; // last: it ends before what it uses goes
};
