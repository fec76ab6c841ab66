#pragma once
// Which of the program's commands have something to run them. The frame
// enables a command only when it is available here (and the view does not veto it), and the
// view asks here before offering work whose command is missing (the migration question).
// One table, so that a command without its dialog's runner (as in tests) is disabled in one
// place.

#include <set>

class CCommandTable {
public:
    void SetAvailable(int id, bool available)
    {
        if (available)
            m_available.insert(id);
        else
            m_available.erase(id);
    }
    bool IsAvailable(int id) const { return m_available.count(id) != 0; }

private:
    std::set<int> m_available;
};
