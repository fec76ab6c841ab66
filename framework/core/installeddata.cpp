#include "framework/core/installeddata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <kvlib/kvresult.h>
#include <kvlib/kvtdir.h>

std::string InstalledDataDirectory(const std::string &programDirectory)
{
    if (programDirectory.empty())
        return {};
    const QString dir = QFile::decodeName(programDirectory.c_str()) + QStringLiteral("/../share/quondel");
    return QFile::encodeName(QDir::cleanPath(dir)).toStdString();
}

bool SearchInstalledData(const std::string &programDirectory)
{
    const std::string data = InstalledDataDirectory(programDirectory);
    // ';' separates the search list's places, so a directory with one cannot be one of them.
    if (data.empty() || data.find(';') != std::string::npos)
        return false;
    return kvTdirSetFallback((data + ";" + data + "/suite").c_str()) == kvOk;
}

std::string RunningProgramDirectory()
{
    // QCoreApplication reads the same link, but only once it exists.
    const QString dir = QCoreApplication::instance() != nullptr
                            ? QCoreApplication::applicationDirPath()
                            : QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    return dir.isEmpty() || dir == QStringLiteral(".") ? std::string() : QFile::encodeName(dir).toStdString();
}
