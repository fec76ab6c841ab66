#pragma once
// What the tutorial pages of the wizard show and offer, without their widgets: the rows of
// the tutorial list (working copies first), the buttons by the row clicked, and the
// destination proposed for a working copy.

#include <optional>
#include <string>
#include <vector>

#include "framework/core/reason.h"
#include "tutorial/ctutorial.h"

// The wizard buttons a page offers.
struct TutorialButtons {
    bool back = false;
    bool next = false;
    bool finish = false;
    bool operator==(const TutorialButtons &) const = default;
};

inline constexpr int kInstalledPicture = 1;

struct TutorialRow {
    std::string title;
    // The list's picture: 0 a working tutorial, 1 (kInstalledPicture) an installed one.
    int picture = 0;
    std::string location;
    CTutorial *tutorial = nullptr;
};

// The widths of the list's two columns, "Name" and "Location", for a list this wide.
struct TutorialColumns {
    int name;
    int location;
};
TutorialColumns TutorialColumnWidths(int listWidth);

// The tutorial page's state: the tutorials listed (owned) and the one chosen.
class CTutorialChoice {
public:
    CTutorialChoice() = default;
    CTutorialChoice(const CTutorialChoice &) = delete;
    CTutorialChoice &operator=(const CTutorialChoice &) = delete;

    // Reads the catalogue afresh; the earlier tutorials and the choice are forgotten. False
    // when the catalogue could not be read (reason: why; the list is then empty).
    bool Reload(const std::string &name, const TutorialSource &source, std::optional<Reason> &reason);
    std::vector<TutorialRow> Rows() const;

    // A click on row (-1: off the rows) gives the buttons to offer now: Back and Next for
    // an installed tutorial, Back and Finish for a working one, Back alone off the rows
    // (the choice stays as it was).
    TutorialButtons Click(int row);
    // Forgets the choice; false when there was none (nothing to clear).
    bool Clear();
    // The buttons of a page with nothing chosen.
    static TutorialButtons Initial() { return {true, false, false}; }

    CTutorial *Selected() const { return m_pSelected; }

private:
    TutorialList m_tutorials;
    CTutorial *m_pSelected = nullptr;
};

// The destination proposed for a working copy: the location's name in the user's home
// directory ($HOME, else the account's).
std::string DefaultWorkingDestination(const CInstalledTutorial &tutorial);
