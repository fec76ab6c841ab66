"""Undo and redo from the keyboard: a library added in the Library Search Order dialog and
confirmed with OK goes again with Ctrl+Z and comes back with Ctrl+Shift+Z (and again with
Ctrl+Z and Ctrl+Y), as the document read over D-Bus shows after each key; the Edit menu's
Undo item names the step and takes it too."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402

WRITEABLE = 1
Z_KEYSYM = 0x7a
Y_KEYSYM = 0x79


def test(session):
    tree = tempfile.mkdtemp(prefix="tree-", dir=session.dir)
    for sub in ("designs", "std/sym"):
        os.makedirs(os.path.join(tree, sub))
    std = os.path.join(tree, "std")

    session.start_quondel()
    session.set_primary_directory(os.path.join(tree, "designs"))
    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    e2e.choose_menu_command(app, "Project", "Libraries...")
    dialog = e2e.find(app, "Library Search Order", pyatspi.ROLE_DIALOG)
    e2e.set_text(e2e.find_labelled(dialog, "Path:"), std)
    e2e.set_text(e2e.find_labelled(dialog, "Alias:"), "std")
    e2e.choose_from_list(e2e.find_labelled(dialog, "Type:"), "Writeable")
    e2e.press(e2e.find(dialog, "Add", pyatspi.ROLE_PUSH_BUTTON))
    e2e.press(e2e.find(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON))
    added = [(std, "std", WRITEABLE)]
    session.wait_for_libraries(added, "OK to add the library")
    e2e.wait_for("OK to close the Library Search Order dialog", lambda: not e2e.is_showing(dialog))

    # Keys go to the window under the pointer: into the project view's tree first.
    e2e.click(e2e.find(app, "Libraries", pyatspi.ROLE_TREE))
    steps = [
        ("Ctrl+Z", Z_KEYSYM, e2e.CONTROL_MASK, []),
        ("Ctrl+Shift+Z", Z_KEYSYM, e2e.CONTROL_MASK | e2e.SHIFT_MASK, added),
        ("Ctrl+Z again", Z_KEYSYM, e2e.CONTROL_MASK, []),
        ("Ctrl+Y", Y_KEYSYM, e2e.CONTROL_MASK, added),
    ]
    for name, keysym, modifiers, expected in steps:
        e2e.press_key_with(keysym, modifiers)
        session.wait_for_libraries(expected, f"{name} to leave the libraries {expected}")

    # The Edit menu names the step it would undo, and its item undoes it too.
    e2e.choose_menu_command(app, "Edit", f"Undo Add {std}")
    session.wait_for_libraries([], "the Edit menu's Undo to remove the library")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
