/*
 * Makes the project view's tree take dropped directories and project files. It finds the tree,
 * then puts a CDropFilter on its viewport with two closures: one judges the dragged data, the
 * other reads the data again on the drop and calls the matching action.
 */
#include "app/projectviewdrops.h"

#include <QAbstractItemView>
#include <QMimeData>
#include <QWidget>

#include "app/cfilecommands.h"
#include "framework/widgets/dropfilter.h"
#include "framework/widgets/droppedurls.h"

bool AcceptProjectViewDrops(QWidget &view, ProjectViewDropActions actions)
{
    // The tree, not the list of a drop-down's pop-up window.
    QAbstractItemView *tree = nullptr;
    for (QAbstractItemView *candidate : view.findChildren<QAbstractItemView *>()) {
        // A pop-up is a window of its own, so its list reports another window() than the view
        // does.
        if (candidate->window() == view.window()) {
            tree = candidate;
            break;
        }
    }
    if (tree == nullptr)
        return false;
    auto read = [](const QMimeData &data) { return ReadDroppedUrls(&data, QLatin1String(CFileCommands::kExtension)); };
    auto accepts = [read, mayChange = actions.mayChange](const QMimeData &data) {
        return read(data).kind != DroppedUrls::Kind::Refused && (!mayChange || mayChange());
    };
    auto dropped = [read, actions](const QMimeData &data, const QPoint &) {
        // Asked again, because a modal window may have opened since the drag was accepted.
        if (actions.mayChange && !actions.mayChange())
            return;
        const DroppedUrls urls = read(data);
        if (urls.kind == DroppedUrls::Kind::Directories && actions.addLibraries)
            actions.addLibraries(urls.paths);
        else if (urls.kind == DroppedUrls::Kind::Project && actions.openProject)
            actions.openProject(urls.paths.front());
    };
    new CDropFilter(*tree->viewport(), accepts, dropped);
    return true;
}
