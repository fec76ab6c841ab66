#pragma once
// What the application's tests share besides their bus: a scratch home for each test
// function, the suite's active-project record, and the joined texts of a scripted prompt's
// failures (the quiet help service is tests/support/'s).

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include <kvlib/kvtdir.h>

#include "suite/ctarnwickoffice.h"
#include "tests/support/cquiethelp.h"
#include "tests/support/programsindir.h"

// Makes dir the current directory and the home of the test (and of the programs it starts):
// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME inside it, no TDIR. Returns the directory that was
// current, to go back to in cleanup().
inline QString EnterScratchHome(const QTemporaryDir &dir)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qputenv("HOME", dir.filePath("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qunsetenv("TDIR");
    kvTdirReset();
    return previous;
}

// A scratch home entered while it lives: the directory that was current before is current
// again when it goes, whichever way the test function ends. It goes once the tools that a
// start of the program leaves running in it (the desktop's database updates) have ended, so
// that none writes it anew after it is removed.
class CScratchHome : public QTemporaryDir {
public:
    CScratchHome() : m_previous(EnterScratchHome(*this)) {}
    ~CScratchHome()
    {
        QDir::setCurrent(m_previous);
        if (!WaitForProgramsInDirectory(path().toStdString()))
            qWarning("a program still runs in the scratch home %s", qPrintable(path()));
    }
    CScratchHome(const CScratchHome &) = delete;
    CScratchHome &operator=(const CScratchHome &) = delete;

private:
    QString m_previous;
};

// The project file the office library records as the suite's active project, or "".
inline std::string ActiveProjectRecord()
{
    CTarnwickOffice office;
    const char *active = office.GetActiveProject();
    return active != nullptr ? active : "";
}

inline std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &line : lines)
        all += line + "\n";
    return all;
}

