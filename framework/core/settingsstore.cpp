/*
 * Derives the settings file's path from the environment and reads the lock timeout from that file.
 * An empty result is passed on from step to step, so without a usable home the default timeout
 * applies.
 */
#include "framework/core/settingsstore.h"

#include <cstdlib>

#include <QFile>
#include <QSettings>

#include "framework/core/programname.h"

std::string ConfigHomeDirectory()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored just like an unset or empty one, and HOME is tried
    // next.
    if (xdg != nullptr && xdg[0] == '/')
        return xdg;
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + "/.config";
    return {};
}

QString SettingsStorePath()
{
    const std::string home = ConfigHomeDirectory();
    if (home.empty())
        return {};
    return QFile::decodeName(home.c_str()) + QLatin1Char('/') + QLatin1String(kCompanyName) + QLatin1Char('/')
           + QLatin1String(kAppTitle) + QStringLiteral(".ini");
}

std::chrono::milliseconds ProjectLockTimeout()
{
    constexpr std::chrono::milliseconds kDefault{5000};
    constexpr qlonglong kLongest = 600000;
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return kDefault;
    const QSettings settings(store, QSettings::IniFormat);
    bool ok = false;
    const qlonglong value = settings.value(QStringLiteral("Files/LockTimeoutMilliseconds")).toLongLong(&ok);
    // A missing value or a text that is no number leaves ok false; 0 is accepted, while 600001
    // gives 5000.
    return ok && value >= 0 && value <= kLongest ? std::chrono::milliseconds(value) : kDefault;
}
