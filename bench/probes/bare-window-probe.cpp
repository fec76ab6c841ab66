// bare-window-probe [furnished]: the baselines of the start-up benchmark, Qt Widgets
// programs that show a main window and end as the start-up probe does. Bare, the window is
// empty (no text at all, so no font is ever loaded); furnished, it has what any window of
// the program's kind has from Qt alone: a menu bar with four menus, a toolbar, a status
// bar, and a tree of 1,000 text rows under one root row.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void Furnish(QMainWindow &window)
{
    for (const char *title : {"&File", "&Project", "&View", "&Help"}) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 5; ++i)
            menu->addAction(QStringLiteral("Item %1").arg(i + 1));
    }
    QToolBar *tools = window.addToolBar(QStringLiteral("Toolbar"));
    for (int i = 0; i < 7; ++i)
        tools->addAction(QStringLiteral("Button %1").arg(i + 1));
    window.statusBar()->showMessage(QStringLiteral("Ready"));

    auto *tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Libraries")});
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append(new QTreeWidgetItem(QStringList{QStringLiteral("/home/ann/libs/lib%1 (alias%1)").arg(i)}));
    root->addChildren(rows);
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    window.setCentralWidget(tree);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "furnished") == 0)
        Furnish(window);
    window.resize(300, 300);
    window.show();
    // exit, not quit: quit would first close the window, which is part of ending.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    std::fflush(nullptr);
    _exit(0);
}
