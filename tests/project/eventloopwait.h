#pragma once
// For tests of the model's objects that report through Qt's event loop (the resolution
// watcher): an application for the loop, and a wait on a condition while it runs.

#include <QCoreApplication>

#include <chrono>
#include <functional>

inline QCoreApplication &EventLoopApp()
{
    static int argc = 1;
    static char name[] = "project_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until the condition holds; false when it still does not after a
// minute (the test has failed then).
inline bool WaitUntil(const std::function<bool()> &condition)
{
    EventLoopApp();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}
