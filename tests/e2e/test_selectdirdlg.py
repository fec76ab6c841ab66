"""The Select Directory dialog from the primary-directory bar's Browse button: walk into a
directory of a temporary tree by double-clicking it, press OK, and the document's primary directory
(read over D-Bus) is that directory."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402


def test(session):
    tree = tempfile.mkdtemp(prefix="tree-", dir=session.dir)
    os.makedirs(os.path.join(tree, "designs", "sym"))
    os.makedirs(os.path.join(tree, "other"))
    target = os.path.join(tree, "designs")

    session.start_quondel()
    session.set_primary_directory(tree)
    if session.primary_directory() != tree:
        raise e2e.E2EFailure(f"PrimaryDirectory did not take {tree!r}: {session.primary_directory()!r}")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    e2e.press(e2e.find(app, "Browse...", pyatspi.ROLE_PUSH_BUTTON))

    directory = e2e.find(app, "Directory", pyatspi.ROLE_TEXT)
    e2e.wait_for("the Directory field to show the start directory", lambda: e2e.text_of(directory) == tree)

    subdirectories = e2e.find(app, "Subdirectories", pyatspi.ROLE_LIST)
    row = e2e.find(subdirectories, "[designs]")
    e2e.double_click(row)
    e2e.wait_for(f"the Directory field to show {target!r} after a double-click on [designs]",
                 lambda: e2e.text_of(directory) == target)
    found = e2e.find(app, "Found")
    e2e.wait_for("the Found line to show Symbols", lambda: found.description == "Symbols")

    e2e.press(e2e.find(app, "OK", pyatspi.ROLE_PUSH_BUTTON))
    try:
        e2e.wait_for(f"PrimaryDirectory to become {target!r}", lambda: session.primary_directory() == target)
    except e2e.E2EFailure as failure:
        raise e2e.E2EFailure(f"{failure}; it is {session.primary_directory()!r}") from None


if __name__ == "__main__":
    sys.exit(e2e.main(test))
