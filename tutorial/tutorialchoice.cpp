/*
 * Keeps the list of tutorials and the choice made in it for the wizard's pages. Reload fills the
 * list, Rows presents it in the same order, and Click uses the row number as an index into it, so
 * a page must show the rows unsorted and fetch them again after each Reload.
 */
#include "tutorial/tutorialchoice.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

#include "framework/core/filepaths.h"
#include "tutorial/tutorialcatalogue.h"
#include "tutorial/tutorialtext.h"

TutorialColumns TutorialColumnWidths(int listWidth)
{
    // Integer arithmetic: a width of 300 gives 190 and 90, which leaves 20 unused.
    return {listWidth * 2 / 3 - 10, listWidth / 3 - 10};
}

bool CTutorialChoice::Reload(const std::string &name, const TutorialSource &source, std::optional<Reason> &reason)
{
    // The choice points into the list, so it is dropped before the list destroys its tutorials.
    m_pSelected = nullptr;
    m_tutorials.clear();
    if (LoadTutorials(m_tutorials, name, source, reason))
        return true;
    // The Working section may have been appended before the Installed one failed.
    m_tutorials.clear();
    return false;
}

std::vector<TutorialRow> CTutorialChoice::Rows() const
{
    std::vector<TutorialRow> rows;
    rows.reserve(m_tutorials.size());
    // The row's pointer is borrowed from the list and ends with the next Reload.
    for (const auto &tutorial : m_tutorials)
        rows.push_back({tutorial->m_strTitle, tutorial->IsInstalled() ? 1 : 0, tutorial->m_strDirectory,
                        tutorial.get()});
    return rows;
}

TutorialButtons CTutorialChoice::Click(int row)
{
    if (row < 0 || row >= static_cast<int>(m_tutorials.size()))
        return Initial();
    m_pSelected = m_tutorials[static_cast<std::size_t>(row)].get();
    return m_pSelected->IsInstalled() ? TutorialButtons{true, true, false} : TutorialButtons{true, false, true};
}

bool CTutorialChoice::Clear()
{
    if (m_pSelected == nullptr)
        return false;
    m_pSelected = nullptr;
    return true;
}

std::string DefaultWorkingDestination(const CInstalledTutorial &tutorial)
{
    std::string home;
    // A HOME that is set but empty counts as missing and falls through to the account's directory,
    // then to "/".
    if (const char *env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd *account = ::getpwuid(::getuid()); account && account->pw_dir)
        home = account->pw_dir;
    else
        home = "/";
    return JoinPath(home, tutorial.m_strRawLocation);
}
