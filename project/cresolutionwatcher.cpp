#include "project/cresolutionwatcher.h"

#include "project/resolutionwatchkeeper.h"

#include <algorithm>
#include <utility>

// What a build hands back to the owner's thread.
struct CResolutionWatcher::Result {
    std::optional<ResolutionIndex> index;
    ResolutionRowChanges rowChanges;
    long read = 0;
    CResolutionWatchKeeper::Outcome watches;
    std::shared_ptr<const KpjProject> project; // the list built, edits applied
    long generation = 0;
};

namespace {

// The list with the edits applied in order; an edit outside the list is left out.
std::shared_ptr<const KpjProject> Edited(const KpjProject &project, const std::vector<LibraryEdit> &edits)
{
    auto edited = std::make_shared<KpjProject>(project);
    std::vector<KpjEntry> &entries = edited->entries;
    for (const LibraryEdit &edit : edits) {
        KpjEntry added = edit.kind == LibraryEdit::Add ? KpjEntry{edit.path, edit.alias, edit.type} : KpjEntry{};
        ApplyLibraryEdit(entries, edit, std::move(added));
    }
    return edited;
}

} // namespace

CResolutionWatcher::CResolutionWatcher(QObject *parent)
    : QObject(parent), m_project(std::make_shared<const KpjProject>())
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    m_poll.setInterval(kDefaultPollMs);
    connect(&m_settle, &QTimer::timeout, this, &CResolutionWatcher::Build);
    connect(&m_poll, &QTimer::timeout, this, &CResolutionWatcher::PollAll);
    m_keeper = std::make_unique<CResolutionWatchKeeper>([this](const std::set<std::string> &directories, bool all) {
        // Posted to this object: dropped unheard if it is deleted first (after the thread).
        QMetaObject::invokeMethod(
            this, [this, directories, all] { DirectoriesChanged(directories, all); }, Qt::QueuedConnection);
    });
    m_thread.setObjectName(QStringLiteral("resolution watcher"));
    m_keeper->moveToThread(&m_thread);
    m_thread.start();
}

CResolutionWatcher::~CResolutionWatcher()
{
    m_bCancel = true;
    // The file-system watcher goes on the thread it was made on; a build still running is
    // stopped first (it asks m_bCancel).
    CResolutionWatchKeeper *keeper = m_keeper.get();
    QMetaObject::invokeMethod(keeper, [keeper] { keeper->Stop(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void CResolutionWatcher::SetProject(KpjProject project)
{
    SetProject(std::make_shared<const KpjProject>(std::move(project)));
}

void CResolutionWatcher::EditProject(std::vector<LibraryEdit> edits)
{
    m_edits.insert(m_edits.end(), std::make_move_iterator(edits.begin()), std::make_move_iterator(edits.end()));
    Build();
}

bool CResolutionWatcher::Follows(const KpjProject &project) const
{
    const KpjProject &followed = *m_project;
    return m_edits.empty() && !m_bEditing && followed.primaryDirectory == project.primaryDirectory &&
           std::equal(followed.entries.begin(), followed.entries.end(), project.entries.begin(), project.entries.end(),
                      [](const KpjEntry &a, const KpjEntry &b) {
                          return a.path == b.path && a.alias == b.alias && a.type == b.type;
                      });
}

void CResolutionWatcher::SetProject(std::shared_ptr<const KpjProject> project)
{
    ++m_projectGeneration;
    m_edits.clear(); // the list as it is now: no edit of the last one is left to apply
    std::shared_ptr<const KpjProject> old = std::exchange(m_project, std::move(project));
    // A long list is freed on the watcher's thread when nobody else holds it.
    QMetaObject::invokeMethod(m_keeper.get(), [old = std::move(old)]() mutable { old.reset(); }, Qt::QueuedConnection);
    Build();
}

void CResolutionWatcher::DirectoriesChanged(const std::set<std::string> &directories, bool all)
{
    if (all)
        m_bAllDirty = true;
    else
        m_dirty.insert(directories.begin(), directories.end());
    // Gathered, not restarted: a steady storm still updates every kSettleMs.
    if (!m_settle.isActive())
        m_settle.start();
}

void CResolutionWatcher::PollAll()
{
    m_bAllDirty = true;
    Build();
}

void CResolutionWatcher::Build()
{
    if (m_bBuilding) {
        m_bPending = true;
        return;
    }
    ResolutionBuildControl control;
    m_nDone = -1;
    control.proceed = [this](int done, int total) {
        // A hundredth of the total at a time: the owner's thread hears of the progress a
        // hundred times at most, not once a source.
        const int step = std::max(1, total / 100);
        const int shown = m_nDone.load();
        if (shown < 0 || done == total || done / step != shown / step) {
            m_nDone = done;
            QMetaObject::invokeMethod(this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
        }
        return !m_bCancel.load();
    };
    std::set<std::string> dirty;
    dirty.swap(m_dirty);
    const bool allDirty = m_bAllDirty;
    m_bAllDirty = false;
    m_bBuilding = true;
    m_bCancel = false;
    // After a refusal every watch is tried anew.
    const bool retryAll = m_poll.isActive();
    CResolutionWatchKeeper *keeper = m_keeper.get();
    m_bEditing = !m_edits.empty();
    QMetaObject::invokeMethod(
        keeper,
        [this, keeper, project = m_project, edits = std::move(m_edits), generation = m_projectGeneration,
         control = std::move(control), before = m_index, beforeRows = m_rowChanges, dirty = std::move(dirty), allDirty, retryAll,
         limit = m_watchLimit]() mutable {
            if (!edits.empty())
                project = Edited(*project, edits);
            // The directories the last index read and nothing since has touched are taken over.
            if (before && !allDirty)
                for (const auto &read : before->DirectoryReads())
                    if (dirty.count(read->directory) == 0)
                        control.known.push_back(read);
            auto result = std::make_shared<Result>();
            result->project = project;
            result->generation = generation;
            result->index = BuildResolutionIndex(*project, control);
            if (result->index) {
                const std::size_t reads = result->index->DirectoryReads().size();
                result->read = static_cast<long>(reads - std::min(control.known.size(), reads));
                result->rowChanges = RowChangesBetween(before.get(), *result->index,
                                                       beforeRows ? &beforeRows->shadowed : nullptr);
                result->watches = keeper->Follow(*result->index, retryAll, limit);
            }
            // Posted to this object: dropped unheard if it is deleted first (after the thread).
            QMetaObject::invokeMethod(this, [this, result] { Built(result); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    m_edits.clear();
}

void CResolutionWatcher::Built(std::shared_ptr<Result> result)
{
    m_bBuilding = false;
    m_bEditing = false;
    // The edits given to this build are applied in its list (unless a whole list came since);
    // the list before them is freed on the watcher's thread.
    if (result->generation == m_projectGeneration && result->project != m_project) {
        std::shared_ptr<const KpjProject> old = std::exchange(m_project, std::move(result->project));
        QMetaObject::invokeMethod(m_keeper.get(), [old = std::move(old)]() mutable { old.reset(); }, Qt::QueuedConnection);
    }
    if (result->index) {
        std::shared_ptr<const ResolutionIndex> old = std::move(m_index);
        m_index = std::make_shared<const ResolutionIndex>(std::move(*result->index));
        m_rowChanges = std::make_shared<const ResolutionRowChanges>(std::move(result->rowChanges));
        ++m_builds;
        m_directoriesRead += result->read;
        m_watchCount = result->watches.count;
        if (result->watches.refused && !m_poll.isActive())
            m_poll.start();
        else if (!result->watches.refused && m_poll.isActive())
            m_poll.stop();
        emit IndexChanged();
        // The last index is freed on the watcher's thread (a large one takes a while), once
        // those who showed it have taken the new one.
        QMetaObject::invokeMethod(m_keeper.get(), [old = std::move(old)]() mutable { old.reset(); }, Qt::QueuedConnection);
    } else {
        m_bAllDirty = true;
    }
    if (m_bPending) {
        m_bPending = false;
        Build();
    }
}
