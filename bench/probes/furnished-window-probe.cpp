// furnished-window-probe ROWS PICTURES PRIMARY LIBRARIES: the baseline of the start-up
// benchmark, a Qt Widgets program that shows the furniture the project window shows at
// start, made the way any Qt window that follows the desktop's theme makes it:
// - the window icon (the program's own picture, set for the application);
// - a menu bar of the same five menus with as many entries and separators, with their
//   shortcuts (File: New, Open, Save, Save As, Wizard, one recent project, Exit; Edit:
//   Undo, Redo; Project: five; View: two checked toggles; Help: four), Undo and Redo
//   disabled as in a project just opened;
// - a tool bar of the same nine 24×24 pictures in the same four groups with three
//   separators, the five the program takes from the icon theme taken from it by the same
//   names with the same fallback files (QIcon::fromTheme), Undo and Redo disabled;
// - a directory bar (label, field, Browse button);
// - a tree of ROWS library rows ("path (alias)", each with its 22×22 picture) under one
//   expanded root row with the expand box's picture;
// - a status bar with a message and three indicator panes as wide as the program's;
// - the program's first size: its smallest layout, a path's width wider and twenty rows
//   higher, within the screen.
// PICTURES is the directory of the program's SVG pictures, PRIMARY the text of the
// directory field, LIBRARIES the directory the rows' texts name. The window reports its
// first paint as the program does (QUONDEL_FIRST_PAINT_FD).

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/widgets/firstpaintreport.h"

namespace {

struct Entry {
    const char *text; // nullptr: a separator
    const char *keys = nullptr;
    bool enabled = true;
    bool checked = false;
};

QAction *AddEntry(QMenu &menu, const Entry &entry)
{
    if (!entry.text) {
        menu.addSeparator();
        return nullptr;
    }
    QAction *action = menu.addAction(QString::fromLatin1(entry.text));
    if (entry.keys)
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.keys)));
    action->setEnabled(entry.enabled);
    if (entry.checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    return action;
}

void AddMenus(QMainWindow &window)
{
    const struct {
        const char *title;
        std::initializer_list<Entry> entries;
    } menus[] = {
        {"&File",
         {{"&New", "Ctrl+N"},
          {"&Open...", "Ctrl+O"},
          {"&Save", "Ctrl+S"},
          {"Save &As..."},
          {nullptr},
          {"&Wizard..."},
          {nullptr},
          {"&1 Recent project"},
          {nullptr},
          {"E&xit", "Ctrl+Q"}}},
        {"&Edit", {{"&Undo", "Ctrl+Z", false}, {"&Redo", "Ctrl+Shift+Z", false}}},
        {"&Project",
         {{"&Archive..."},
          {"Li&braries...", "Ins"},
          {"&Import Existing Searchorder", "Ctrl+I"},
          {"&Migrate Existing Projects"},
          {nullptr},
          {"&Check Project..."}}},
        {"&View", {{"&Toolbar", nullptr, true, true}, {"&Status Bar", nullptr, true, true}}},
        {"&Help",
         {{"Project Manager Help &Topics"}, {"&TWK Getting Started"}, {"&Using Help"}, {"&About Project Manager..."}}},
    };
    for (const auto &shape : menus) {
        QMenu *menu = window.menuBar()->addMenu(QString::fromLatin1(shape.title));
        for (const Entry &entry : shape.entries)
            AddEntry(*menu, entry);
    }
}

void AddToolBar(QMainWindow &window, const QString &pictures)
{
    const struct {
        const char *themeName; // nullptr: the file alone; "": a separator
        const char *file;
        bool enabled;
    } tools[] = {{"document-new", "new", true},       {"document-open", "open", true},
                 {"document-save", "save", true},     {"", nullptr, true},
                 {"edit-undo", "undo", false},        {"edit-redo", "redo", false},
                 {"", nullptr, true},                 {nullptr, "libraries", true},
                 {nullptr, "wizard", true},           {"", nullptr, true},
                 {"help-contents", "help", true},     {"help-whats-this", "context-help", true}};
    QToolBar *bar = window.addToolBar(QStringLiteral("Toolbar"));
    bar->setIconSize(QSize(24, 24));
    for (const auto &tool : tools) {
        if (tool.themeName && !*tool.themeName) {
            bar->addSeparator();
            continue;
        }
        const QIcon file(pictures + QLatin1Char('/') + QLatin1String(tool.file) + QStringLiteral(".svg"));
        QAction *action = bar->addAction(tool.themeName ? QIcon::fromTheme(QLatin1String(tool.themeName), file) : file,
                                         QString::fromLatin1(tool.file));
        action->setEnabled(tool.enabled);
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
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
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
    tree->setIconSize(QSize(22, 22));
    // The expand box is the root row's picture here, where the program draws it itself.
    tree->setRootIsDecorated(false);
    tree->setIndentation(2 * tree->indentation());
    const QIcon picture(pictures + QStringLiteral("/lib-readonly.svg"));
    auto *root = new QTreeWidgetItem(QStringList{QStringLiteral("Plotvane Libraries")});
    root->setIcon(0, QIcon(pictures + QStringLiteral("/box-minus.svg")));
    QList<QTreeWidgetItem *> items;
    items.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        auto *item = new QTreeWidgetItem(
            QStringList{QStringLiteral("%1/library%2 (a%3)").arg(libraries).arg(i % 1000).arg(i)});
        item->setIcon(0, picture);
        items.append(item);
    }
    root->addChildren(items);
    tree->addTopLevelItem(root);
    root->setExpanded(true);
    return tree;
}

// The program's first size: room for a path of sixty characters and twenty rows more than
// its smallest layout, never less than 300×300, within the screen.
QSize FirstSize(QMainWindow &window)
{
    window.layout()->activate();
    const QFontMetrics metrics = window.fontMetrics();
    constexpr int kPathCharacters = 60;
    QString path = QStringLiteral("/home/designer/projects/korvalent/libraries/connectors/hdr");
    path.append(QString(kPathCharacters - path.size(), QLatin1Char('x')));
    const int pathWidth = std::max(metrics.horizontalAdvance(path), metrics.averageCharWidth() * kPathCharacters);
    const QSize smallest = window.minimumSizeHint().expandedTo(QSize(0, 0));
    const QSize wanted = QSize(smallest.width() + pathWidth, smallest.height() + metrics.height() * 20)
                             .expandedTo(QSize(300, 300));
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? wanted.boundedTo(screen->availableGeometry().size()) : wanted;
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
    QApplication::setWindowIcon(QIcon(pictures + QStringLiteral("/quondel.svg")));
    ReportFirstPaintWhenAsked();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Korvalent Project Manager"));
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
    window.resize(FirstSize(window));
    window.show();
    return QApplication::exec();
}
