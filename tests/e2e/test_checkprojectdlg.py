"""The Check Project dialog from the Project menu: a project with a missing library, a
duplicate and a library whose symbol hides another's shows the findings with their entries;
Details shows the hidden copies; Find... proposes the missing library's new place under the
search roots of the settings, Use this gives the library that path, and OK closes the
dialog."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402


def test(session):
    tree = tempfile.mkdtemp(prefix="tree-", dir=session.dir)
    for sub in ("designs", "std/sym", "own/sym", "moved/gone/sch"):
        os.makedirs(os.path.join(tree, sub))
    for lib in ("std", "own"):
        open(os.path.join(tree, lib, "sym", "res.sym"), "w").close()
    std, gone, own = os.path.join(tree, "std"), os.path.join(tree, "gone"), os.path.join(tree, "own")
    found = os.path.join(tree, "moved", "gone")
    settings = os.path.join(session.env["XDG_CONFIG_HOME"], "Korvalent", "Korvalent Project Manager.ini")
    os.makedirs(os.path.dirname(settings), exist_ok=True)
    with open(settings, "a") as out:
        out.write(f"[Libraries]\nSearchRoots={os.path.join(tree, 'moved')}\n")

    session.start_quondel()
    session.set_primary_directory(os.path.join(tree, "designs"))
    for path, alias, kind in ((std, "std", "0"), (gone, "", "1"), (std, "std", "1"), (own, "", "1")):
        if session.document("Korvalent.Document.AddLib", path, alias, kind, "-1") != "(true,)":
            raise e2e.E2EFailure(f"AddLib of {path} was refused")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    e2e.choose_menu_command(app, "Project", "Check Project...")
    dialog = e2e.find(app, "Check Project", pyatspi.ROLE_DIALOG)
    e2e.find(dialog, "The check found 3 problems:", pyatspi.ROLE_LABEL)
    findings = e2e.find(dialog, "Findings", pyatspi.ROLE_LIST)
    # Entries are counted from 1, in the rows and in the sentences.
    expected = [f"Entry 1, {std} (std): Hides 2 same-named symbols or schematics of later libraries.",
                f"Entry 2, {gone}: The directory {gone} does not exist.",
                f"Entry 3, {std} (std): Duplicates entry 1 with another access type."]

    def rows():
        return [findings.getChildAtIndex(i).name for i in range(findings.childCount)]

    try:
        e2e.wait_for("the three findings in the list", lambda: rows() == expected)
    except e2e.E2EFailure as failure:
        raise e2e.E2EFailure(f"{failure}; the list shows {rows()}") from None

    # The hidden copies behind Details: entry 3 (the same directory again) and entry 4.
    e2e.press(e2e.find(dialog, "Details", pyatspi.ROLE_PUSH_BUTTON))
    hidden = e2e.find(dialog, "Hidden names")
    for where in (f"Entry 3, {std} (std)", f"Entry 4, {own}"):
        e2e.find(hidden, where)

    # The missing library found again under the search root and taken.
    e2e.click(e2e.find(findings, expected[1], pyatspi.ROLE_LIST_ITEM))
    e2e.press(e2e.find(dialog, "Find", pyatspi.ROLE_PUSH_BUTTON))
    places = e2e.find(dialog, "Proposed places", pyatspi.ROLE_LIST)
    e2e.find(places, found, pyatspi.ROLE_LIST_ITEM)
    e2e.press(e2e.find(dialog, "Use this", pyatspi.ROLE_PUSH_BUTTON))
    expected[1] = f"Entry 2, {found}: Found again: the library is now at {found}."
    try:
        e2e.wait_for("the finding to say the library was found again", lambda: rows() == expected)
    except e2e.E2EFailure as failure:
        raise e2e.E2EFailure(f"{failure}; the list shows {rows()}") from None

    e2e.press(e2e.find(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON))
    e2e.wait_for("the dialog to close", lambda: pyatspi.findDescendant(
        app, lambda node: node is not None and node.name == "Check Project" and node.getRole() == pyatspi.ROLE_DIALOG
        and node.getState().contains(pyatspi.STATE_SHOWING)) is None)
    # Only the library taken has changed, in its place.
    session.wait_for_libraries([(std, "std", 0), (found, "", 1), (std, "std", 1), (own, "", 1)],
                               "the library found again")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
