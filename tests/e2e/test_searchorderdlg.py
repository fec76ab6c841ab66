"""The Library Search Order dialog from the Project menu: type a library's path and alias into
the fields, pick its type from the drop-down list, press Add, move the new row up, press OK,
and the document (read over D-Bus) has the new library first, with its alias and type."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402

WRITEABLE = 1


def test(session):
    tree = tempfile.mkdtemp(prefix="tree-", dir=session.dir)
    for sub in ("designs", "std/sym", "mine"):
        os.makedirs(os.path.join(tree, sub))
    std, mine = os.path.join(tree, "std"), os.path.join(tree, "mine")

    session.start_quondel()
    session.set_primary_directory(os.path.join(tree, "designs"))
    if session.document("Korvalent.Document.AddLib", std, "std", "0", "-1") != "(true,)":
        raise e2e.E2EFailure("AddLib of the first library was refused")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    e2e.choose_menu_command(app, "Project", "Libraries...")
    dialog = e2e.find(app, "Library Search Order", pyatspi.ROLE_DIALOG)

    e2e.set_text(e2e.find_labelled(dialog, "Path:"), mine)
    e2e.set_text(e2e.find_labelled(dialog, "Alias:"), "mine")
    e2e.choose_from_list(e2e.find_labelled(dialog, "Type:"), "Writeable")
    e2e.press(e2e.find(dialog, "Add", pyatspi.ROLE_PUSH_BUTTON))

    rows = e2e.find(dialog, "Library Search Order", pyatspi.ROLE_TREE)
    new_row = f"[w] {mine} (mine)"
    e2e.click(e2e.find(rows, new_row, pyatspi.ROLE_TABLE_CELL))
    move_up = e2e.find(dialog, "Move Up", pyatspi.ROLE_PUSH_BUTTON)
    e2e.wait_for("Move Up to be enabled for the new last row",
                 lambda: move_up.getState().contains(pyatspi.STATE_ENABLED))
    e2e.press(move_up)
    e2e.wait_for("the new library to become the first row",
                 lambda: rows.getChildAtIndex(1).name == new_row)

    # Nothing reaches the document before OK.
    if session.libraries() != [(std, "std", 0)]:
        raise e2e.E2EFailure(f"the document changed before OK: {session.libraries()}")
    e2e.press(e2e.find(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON))
    expected = [(mine, "mine", WRITEABLE), (std, "std", 0)]
    session.wait_for_libraries(expected, "the document to have the edited search order")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
