/*
 * Stands in for the editor: a test sets the public fields, runs the code under test, then compares
 * m_calls with the requests it expects, in order. The four requests that can fail share m_answer,
 * so they all succeed, are all refused or all report an error together. The state queries and
 * SearchList() leave no trace in m_calls.
 */
#pragma once
// An editor link for tests that answers as told and records what it was asked.

#include <optional>
#include <string>
#include <vector>

#include "project/ieditorlink.h"

class CFakeEditor : public IEditorLink {
public:
    bool IsEditorAlive() override { return m_bAlive; }
    bool EditorHasOpenWindows() override { return m_bWindows; }
    std::optional<bool> CanRemoveLibrary(int position) override
    {
        m_calls.push_back("can-remove " + std::to_string(position));
        return m_answer;
    }
    std::optional<bool> AddLibrary(const std::string &path, const std::string &alias, int type, int position) override
    {
        // For example, /a, x, 1 and 2 are recorded as "add /a x 1 2"; an empty alias leaves two
        // blanks in a row.
        m_calls.push_back("add " + path + " " + alias + " " + std::to_string(type) + " " + std::to_string(position));
        return m_answer;
    }
    std::optional<bool> RemoveLibrary(int position) override
    {
        m_calls.push_back("remove " + std::to_string(position));
        return m_answer;
    }
    std::optional<bool> NewProject() override
    {
        m_calls.push_back("new");
        return m_answer;
    }
    void SetProjectPath(const std::string &path) override { m_calls.push_back("path " + path); }
    std::optional<std::vector<EditorLibrary>> SearchList() override { return m_list; }

    bool m_bAlive = true;
    bool m_bWindows = false;
    std::optional<bool> m_answer = true; // none: an automation error
    std::vector<EditorLibrary> m_list;
    std::vector<std::string> m_calls;
};
