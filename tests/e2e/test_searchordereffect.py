"""The Library Search Order dialog on a project whose two libraries hold the same symbol: the
line under the list (read by its name, "Effect of the changes") is empty, says that one name
would come from another library once the second library is moved up, and its Details table
lists the name; after OK, ResolveName over D-Bus finds the symbol in the moved library first."""

import ast
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402

ONE_NAME = "1 name would come from another library."


def resolve(session, name, kind):
    """ResolveName's places as (path, alias, type code), in search order."""
    answer = session.document("Korvalent.Document.ResolveName", name, kind)
    if answer.startswith("(@a(ssi) []"):
        return []
    return [tuple(place) for place in ast.literal_eval(answer)[0]]


def test(session):
    tree = tempfile.mkdtemp(prefix="tree-", dir=session.dir)
    for sub in ("designs", "std/sym", "mine/sym"):
        os.makedirs(os.path.join(tree, sub))
    std, mine = os.path.join(tree, "std"), os.path.join(tree, "mine")
    for path in (os.path.join(std, "sym", "res.sym"), os.path.join(std, "sym", "cap.sym"),
                 os.path.join(mine, "sym", "res.sym")):
        open(path, "w").close()

    session.start_quondel()
    session.set_primary_directory(os.path.join(tree, "designs"))
    for path, alias in ((std, "std"), (mine, "mine")):
        if session.document("Korvalent.Document.AddLib", path, alias, "0", "-1") != "(true,)":
            raise e2e.E2EFailure(f"AddLib of {path} was refused")
    before = resolve(session, "res.sym", "sym")
    if before != [(std, "std", 0), (mine, "mine", 0)]:
        raise e2e.E2EFailure(f"res.sym resolves to {before!r} before the move")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    e2e.choose_menu_command(app, "Project", "Libraries...")
    dialog = e2e.find(app, "Library Search Order", pyatspi.ROLE_DIALOG)
    effect = e2e.find(dialog, "Effect of the changes", pyatspi.ROLE_LABEL)
    if effect.description:
        raise e2e.E2EFailure(f"the effect line says {effect.description!r} before any change")

    rows = e2e.find(dialog, "Library Search Order", pyatspi.ROLE_TREE)
    mine_row = f"[r] {mine} (mine)"
    e2e.click(e2e.find(rows, mine_row, pyatspi.ROLE_TABLE_CELL))
    move_up = e2e.find(dialog, "Move Up", pyatspi.ROLE_PUSH_BUTTON)
    e2e.wait_for("Move Up to be enabled for the second row",
                 lambda: move_up.getState().contains(pyatspi.STATE_ENABLED))
    e2e.press(move_up)
    e2e.wait_for("the moved library to become the first row", lambda: rows.getChildAtIndex(1).name == mine_row)
    e2e.wait_for(f"the effect line to say {ONE_NAME!r}", lambda: effect.description == ONE_NAME)

    details = e2e.find(dialog, "Details", pyatspi.ROLE_PUSH_BUTTON)
    e2e.wait_for("Details to be enabled", lambda: details.getState().contains(pyatspi.STATE_ENABLED))
    e2e.press(details)
    names = e2e.find(dialog, "Names that would change", pyatspi.ROLE_TREE)
    e2e.find(names, "res.sym", pyatspi.ROLE_TABLE_CELL)

    e2e.press(e2e.find(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON))
    session.wait_for_libraries([(mine, "mine", 0), (std, "std", 0)], "OK to run the move")
    after = resolve(session, "res.sym", "sym")
    if after != [(mine, "mine", 0), (std, "std", 0)]:
        raise e2e.E2EFailure(f"res.sym resolves to {after!r} after the move")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
