"""The Library Search Order dialog from the Project menu: type a library's path and alias into
the fields, pick its type from the drop-down list, press Add (a second Add of the same library
is refused with its message), move the new row up, press OK, and the document (read over
D-Bus) has the new library first, with its alias and type. The status line is read with its
text and the Type list by its name; opened again, a click on a row and Escape in the list
close the dialog and change nothing; a row dragged with the mouse to the top is the
document's first library after OK."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402

WRITEABLE = 1


def duplicate_message(app):
    pyatspi = e2e.atspi()
    text = "Duplicate library entry, ignored."
    label = e2e.wait_for(f"the message {text!r}", lambda: pyatspi.findDescendant(
        app, lambda node: node is not None and node.name == text and node.getRole() == pyatspi.ROLE_LABEL))
    box = label.parent
    while box is not None and box.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
        box = box.parent
    return box or app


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
    # What a screen reader reads: the status line's text, and the Type list's name while
    # no type is chosen (once one is, its name is the chosen item).
    e2e.find(dialog, "Ready", pyatspi.ROLE_LABEL)
    type_list = e2e.find_labelled(dialog, "Type:")
    if type_list.name != "Type":
        raise e2e.E2EFailure(f"the Type list is named {type_list.name!r}")

    e2e.set_text(e2e.find_labelled(dialog, "Path:"), mine)
    e2e.set_text(e2e.find_labelled(dialog, "Alias:"), "mine")
    e2e.choose_from_list(e2e.find_labelled(dialog, "Type:"), "Writeable")
    add = e2e.find(dialog, "Add", pyatspi.ROLE_PUSH_BUTTON)
    e2e.press(add)

    rows = e2e.find(dialog, "Library Search Order", pyatspi.ROLE_TREE)
    new_row = f"[w] {mine} (mine)"
    # The same library once more before OK (its row clicked fills the fields): refused, as a
    # duplicate of the document's is.
    e2e.click(e2e.find(rows, new_row, pyatspi.ROLE_TABLE_CELL))
    path_field = e2e.find_labelled(dialog, "Path:")
    e2e.wait_for("the click to fill the fields", lambda: e2e.text_of(path_field) == mine)
    e2e.press_opening_modal(add)
    refusal = duplicate_message(app)
    e2e.press(e2e.find(refusal, "OK", pyatspi.ROLE_PUSH_BUTTON))
    e2e.wait_for("the message to close", lambda: not e2e.is_showing(refusal))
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
    # Opened again below: the next search must find the new dialog, not this one on its way out.
    e2e.wait_for("OK to close the Library Search Order dialog", lambda: not e2e.is_showing(dialog))

    # Escape in the list, where a click leaves the focus, closes the dialog as Cancel.
    e2e.choose_menu_command(app, "Project", "Libraries...")
    dialog = e2e.find(app, "Library Search Order", pyatspi.ROLE_DIALOG)
    rows = e2e.find(dialog, "Library Search Order", pyatspi.ROLE_TREE)
    e2e.click(e2e.find(rows, new_row, pyatspi.ROLE_TABLE_CELL))
    remove = e2e.find(dialog, "Remove", pyatspi.ROLE_PUSH_BUTTON)
    e2e.wait_for("the click to choose the row", lambda: remove.getState().contains(pyatspi.STATE_ENABLED))
    e2e.press(remove)
    e2e.wait_for("the row to go", lambda: not pyatspi.findDescendant(
        rows, lambda node: node is not None and node.name == new_row))
    e2e.press_key(e2e.ESCAPE_KEYSYM)
    e2e.wait_for("Escape to close the dialog", lambda: not pyatspi.findDescendant(
        app, lambda node: node is not None and node.name == "Library Search Order" and
        node.getRole() == pyatspi.ROLE_DIALOG))
    if session.libraries() != expected:
        raise e2e.E2EFailure(f"Escape changed the document: {session.libraries()}")

    # A row dragged with the mouse onto the first row takes its place once OK is pressed.
    e2e.choose_menu_command(app, "Project", "Libraries...")
    dialog = e2e.find(app, "Library Search Order", pyatspi.ROLE_DIALOG)
    rows = e2e.find(dialog, "Library Search Order", pyatspi.ROLE_TREE)
    e2e.drag(e2e.find(rows, f"[r] {std} (std)", pyatspi.ROLE_TABLE_CELL),
             e2e.find(rows, new_row, pyatspi.ROLE_TABLE_CELL))
    e2e.wait_for("the dragged library to become the first row",
                 lambda: rows.getChildAtIndex(1).name == f"[r] {std} (std)")
    e2e.press(e2e.find(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON))
    session.wait_for_libraries([(std, "std", 0), (mine, "mine", WRITEABLE)], "the drag to reach the document at OK")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
