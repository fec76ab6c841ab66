// What the project view's tree itself costs per library operation, and what part of it is
// the view's: the tree component (a flat view of the shown rows of its node model, which
// places its rows by arithmetic) in a shown window on
// the offscreen platform, with a root row and 100 or 100,000 rows under it, as the project
// view has them. Each iteration appends one row, lets the window update and paint, takes
// the row out again and lets it update once more; the counter cpu_us_per_change is this
// process's CPU time per change (the append or the removal, each with its painting).
//
// The baseline, in the same run and with the same model, rows and painting: a plain table
// view of the same number of rows, which places its rows by arithmetic (a tree view lays
// out every open row again after each change). The ratio of the 100,000 figure to the 100
// figure of each shows how much the tree component grows beyond what a table view does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/ctreecomponent.h"

namespace {

double ProcessCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

std::vector<NodeItem> Insert(CTreeComponent &tree, NodeItem parent, int count)
{
    NodeItemList *list = tree.CreateItemList(count);
    for (int i = 0; i < count; ++i)
        tree.SetListItemText(list, i, "/home/user/libraries/lib" + std::to_string(i) + " (alias" + std::to_string(i) + ")");
    tree.InsertItems(parent, count, list);
    std::vector<NodeItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(tree.GetListItem(list, i));
    tree.FreeItemList(list);
    return items;
}

// Lets the window update and paint what the last change asked for.
void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

// Appends a row under parent and takes it out again, per iteration, with the window shown.
void TimeChanges(benchmark::State &state, CTreeComponent &rows, NodeItem parent, QWidget &window)
{
    window.resize(600, 500);
    window.show();
    Settle();
    const double start = ProcessCpuMicroseconds();
    for (auto _ : state) {
        const NodeItem added = Insert(rows, parent, 1)[0];
        Settle();
        rows.DeleteItem(added);
        Settle();
    }
    state.counters["cpu_us_per_change"] = benchmark::Counter((ProcessCpuMicroseconds() - start) / 2.0,
                                                             benchmark::Counter::kAvgIterations);
    window.hide();
}

void BM_TreeComponentChange(benchmark::State &state)
{
    CTreeComponent tree;
    const NodeItem root = Insert(tree, 0, 1)[0];
    Insert(tree, root, static_cast<int>(state.range(0)));
    TimeChanges(state, tree, root, tree);
}

void BM_TreeComponentChange_BaselineTableView(benchmark::State &state)
{
    // The same rows at the top level (the component's shown rows), shown by a table view of
    // one column without headers.
    CTreeComponent rows;
    Insert(rows, 0, static_cast<int>(state.range(0)) + 1);
    QTableView table;
    table.setModel(rows.model());
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.horizontalHeader()->setStretchLastSection(true);
    table.setShowGrid(false);
    TimeChanges(state, rows, 0, table);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int n : {100, 100000}) {
        benchmark::RegisterBenchmark("BM_TreeComponentChange", BM_TreeComponentChange)->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime();
        benchmark::RegisterBenchmark("BM_TreeComponentChange_BaselineTableView", BM_TreeComponentChange_BaselineTableView)
            ->Arg(n)->Unit(benchmark::kMicrosecond)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
