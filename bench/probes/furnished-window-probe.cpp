// furnished-window-probe ROWS PICTURES PRIMARY LIBRARIES: the baseline of the start-up
// benchmark, a Qt Widgets program with the furniture of the project window built from Qt
// alone: a menu bar with the same four menus and entries, a tool bar of the same seven
// pictures (24×24), a directory bar (label, field, Browse button), a tree of ROWS library
// rows under one expanded root row, each with its picture, and a status bar with a message
// and three indicator panes. PICTURES is the directory of the program's SVG pictures,
// PRIMARY the text of the directory field, LIBRARIES the directory the rows' texts name.
// The window reports its first paint as the program does (QUONDEL_FIRST_PAINT_FD).

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

#include "framework/widgets/firstpaintreport.h"

namespace {

void AddMenus(QMainWindow &window)
{
    const struct {
        const char *title;
        int entries;
        int separatorsBefore[3];
    } menus[] = {{"&File", 7, {4, 5, 6}}, {"&Project", 5, {4, -1, -1}}, {"&View", 2, {-1, -1, -1}},
                 {"&Help", 4, {-1, -1, -1}}};
    for (const auto &shape : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(shape.title));
        for (int i = 0; i < shape.entries; ++i) {
            for (const int before : shape.separatorsBefore)
                if (before == i)
                    menu->addSeparator();
            menu->addAction(QStringLiteral("Entry &%1").arg(i + 1));
        }
    }
}

void AddToolBar(QMainWindow &window, const QString &pictures)
{
    QToolBar *tools = window.addToolBar(QStringLiteral("Toolbar"));
    tools->setIconSize(QSize(24, 24));
    for (const char *name : {"new", "open", "save", "libraries", "wizard", "", "help", "context-help"}) {
        if (!*name) {
            tools->addSeparator();
            continue;
        }
        tools->addAction(QIcon(pictures + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".svg")),
                         QString::fromLatin1(name));
    }
}

void AddStatusBar(QMainWindow &window)
{
    QStatusBar *bar = window.statusBar();
    bar->addWidget(new QLabel(QStringLiteral("Ready"), bar), 1);
    for (const char *text : {"CAP", "NUM", "SCRL"}) {
        auto *pane = new QLabel(QString::fromLatin1(text), bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setEnabled(false);
        bar->addPermanentWidget(pane);
    }
}

QWidget *DirectoryBar(const QString &primary)
{
    auto *bar = new QWidget;
    auto *label = new QLabel(QStringLiteral("Primary &Directory:"), bar);
    auto *field = new QLineEdit(primary, bar);
    label->setBuddy(field);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(label);
    layout->addWidget(field, 1);
    layout->addWidget(new QPushButton(QStringLiteral("&Browse..."), bar));
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return bar;
}

QTreeWidget *LibraryTree(int rows, const QString &pictures, const QString &libraries)
{
    auto *tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    const QIcon picture(pictures + QStringLiteral("/lib-readonly.svg"));
    auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Libraries")});
    root->setIcon(0, QIcon(pictures + QStringLiteral("/box-minus.svg")));
    QList<QTreeWidgetItem *> items;
    items.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        auto *item = new QTreeWidgetItem(
            QStringList{QStringLiteral("a%1 (%2/library%3)").arg(i).arg(libraries).arg(i % 1000)});
        item->setIcon(0, picture);
        items.append(item);
    }
    root->addChildren(items);
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    return tree;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: furnished-window-probe ROWS PICTURES PRIMARY LIBRARIES\n");
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const QString pictures = QString::fromLocal8Bit(argv[2]);
    ReportFirstPaintWhenAsked();
    QMainWindow window;
    AddMenus(window);
    AddToolBar(window, pictures);
    AddStatusBar(window);
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DirectoryBar(QString::fromLocal8Bit(argv[3])));
    layout->addWidget(LibraryTree(rows, pictures, QString::fromLocal8Bit(argv[4])), 1);
    window.setCentralWidget(central);
    window.resize(300, 300); // the program's first size
    window.show();
    return QApplication::exec();
}
