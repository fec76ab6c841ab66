#pragma once
// The recent-file list, most recent first, kept in the settings store under
// "Recent File List" with the keys File1, File2, ...

#include <string>
#include <vector>

class CRecentFileList {
public:
    explicit CRecentFileList(int capacity = 20);

    // Moves an existing entry (same path) to the front, drops the oldest beyond capacity.
    void Add(const std::string &path);
    void Remove(int index);
    const std::vector<std::string> &Files() const { return m_files; }
    int Capacity() const { return m_nCapacity; }

    // The program's settings store (QSettings "Korvalent" / "Korvalent Project Manager").
    void ReadSettings();
    // False when the store could not be written (no home, or the file refused).
    bool WriteSettings() const;

private:
    int m_nCapacity;
    std::vector<std::string> m_files;
};
