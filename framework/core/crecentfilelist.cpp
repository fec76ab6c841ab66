#include "framework/core/crecentfilelist.h"

#include <algorithm>

#include <QFile>
#include <QSettings>

#include "framework/core/settingsstore.h"

namespace {

const char kGroup[] = "Recent File List";

QString KeyFor(int index)
{
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

CRecentFileList::CRecentFileList(int capacity) : m_nCapacity(std::max(capacity, 0))
{
}

void CRecentFileList::Add(const std::string &path)
{
    if (path.empty() || m_nCapacity == 0)
        return;
    // Paths compare byte for byte: on this system two spellings are two files.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nCapacity)
        m_files.resize(static_cast<size_t>(m_nCapacity));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < static_cast<int>(m_files.size()))
        m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadSettings()
{
    m_files.clear();
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return;
    QSettings settings(store, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    for (int i = 0; i < m_nCapacity; ++i) {
        const QString value = settings.value(KeyFor(i)).toString();
        if (value.isEmpty())
            continue;
        const std::string path = QFile::encodeName(value).toStdString();
        // A hand-edited store may repeat a file; the first (most recent) place wins.
        if (std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(path);
    }
}

bool CRecentFileList::WriteSettings() const
{
    const QString store = SettingsStorePath();
    if (store.isEmpty())
        return false;
    QSettings settings(store, QSettings::IniFormat);
    // A list the store already holds, key for key, is not written again: opening the first
    // file of the list, as every start with the active project does, writes nothing.
    settings.beginGroup(kGroup);
    const QStringList keys = settings.childKeys();
    bool same = keys.size() == static_cast<int>(m_files.size()) && settings.childGroups().isEmpty();
    for (size_t i = 0; same && i < m_files.size(); ++i)
        same = settings.value(KeyFor(static_cast<int>(i))).toString() == QFile::decodeName(m_files[i].c_str());
    settings.endGroup();
    if (same)
        return true;
    settings.remove(kGroup);
    settings.beginGroup(kGroup);
    for (size_t i = 0; i < m_files.size(); ++i)
        settings.setValue(KeyFor(static_cast<int>(i)), QFile::decodeName(m_files[i].c_str()));
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}
