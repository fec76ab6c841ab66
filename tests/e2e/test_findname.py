"""Find name from the keyboard: in a project whose two libraries share a symbol, Ctrl+F in
the project view opens the Find name field, and typing a name there lists every copy in
search order, the one used first; Escape closes the field again."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402

F_KEYSYM = 0x66
ESCAPE_KEYSYM = 0xff1b


def test(session):
    tree = tempfile.mkdtemp(prefix="tree-", dir=session.dir)
    for sub in ("designs", "std/sym", "mine/sym"):
        os.makedirs(os.path.join(tree, sub))
    for name in ("std/sym/res.sym", "mine/sym/RES.sym"):
        open(os.path.join(tree, name), "w").close()
    std, mine = os.path.join(tree, "std"), os.path.join(tree, "mine")

    session.start_quondel()
    session.set_primary_directory(os.path.join(tree, "designs"))
    for path, alias, kind in ((std, "std", 0), (mine, "mine", 1)):
        session.document("Korvalent.Document.AddLib", f"'{path}'", f"'{alias}'", str(kind), "-1")
    session.wait_for_libraries([(std, "std", 0), (mine, "mine", 1)], "the bus to add the libraries")
    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")

    # Keys go to the window under the pointer: into the project view's tree first.
    libraries = e2e.find(app, "Libraries", pyatspi.ROLE_TREE)
    field = None
    for _ in range(5):
        e2e.click(libraries)
        e2e.press_key_with(F_KEYSYM, e2e.CONTROL_MASK)
        try:
            field = e2e.find(app, "Find name", pyatspi.ROLE_TEXT, timeout=2)
            break
        except e2e.E2EFailure:
            continue  # the click may have come before the window took the pointer's keys
    if field is None:
        raise e2e.E2EFailure("Ctrl+F did not open the Find name field")
    e2e.set_text(field, "res.sym")
    # The answer is the label's name, as a screen reader reads it.
    expected = f"Symbol:\n1. {std} (std): used\n2. {mine} (mine): hidden"
    e2e.find(app, expected, pyatspi.ROLE_LABEL)

    e2e.press_key(ESCAPE_KEYSYM)
    e2e.wait_for("Escape to close Find name", lambda: not e2e.is_showing(field))


if __name__ == "__main__":
    sys.exit(e2e.main(test))
