// bare-window-probe: the baseline of the start-up benchmark, a bare Qt Widgets program
// that shows an empty main window and ends as the start-up probe does.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(300, 300);
    window.show();
    // exit, not quit: quit would first close the window, which is part of ending.
    QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    std::fflush(nullptr);
    _exit(0);
}
