"""The FPGA Libraries dialog from the Library Search Order dialog: with a libs.lst on TDIR and
the Xilinx vendor's variable naming a root in a temporary directory, open Libraries from the
Project menu, press FPGA Lib..., choose the library XC4000, OK (the replacement question, OK),
OK, and the document's libraries (read over D-Bus) are the library's two directories. Before
that, a click on the greyed library of the vendor whose variable is unset selects nothing, and
Escape in the tree closes the FPGA dialog without a question."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402

LIBS_LST = """FPGA vendor libraries of the suite
#define Xilinx QUONDEL_E2E_XILINX
name XC4000
/lib/xc4000 xc4000
/lib/prims (prims)
#define Altera QUONDEL_E2E_ALTERA
name MAX7000
/lib/max7000 max7000
"""


def find_named(root, prefix, role, what):
    pyatspi = e2e.atspi()
    return e2e.wait_for(what, lambda: pyatspi.findDescendant(
        root, lambda node: node is not None and (node.name or "").startswith(prefix) and node.getRole() == role))


def test(session):
    suite = os.path.join(session.dir, "suite")
    root = os.path.join(session.dir, "xilinx")
    for sub in ("lib/xc4000", "lib/prims"):
        os.makedirs(os.path.join(root, sub))
    os.makedirs(suite)
    with open(os.path.join(suite, "libs.lst"), "w") as libs:
        libs.write(LIBS_LST)
    open(os.path.join(root, "lib/prims/sym.lib"), "w").close()
    session.env.update({"TDIR": suite, "QUONDEL_E2E_XILINX": root})
    session.env.pop("QUONDEL_E2E_ALTERA", None)

    session.start_quondel()
    session.set_primary_directory(session.dir)
    session.document("Korvalent.Document.AddLib", "/old/library", "old", "int16 0", "int32 -1")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    e2e.choose_menu_command(app, "Project", "Libraries...")
    fpga_button = e2e.find(app, "FPGA Lib", pyatspi.ROLE_PUSH_BUTTON)
    e2e.press_opening_modal(fpga_button)

    tree = e2e.find(app, "FPGA Libraries")
    e2e.find(tree, "Altera [QUONDEL_E2E_ALTERA=UNDEFINED]")
    greyed = e2e.find(tree, "MAX7000")
    e2e.click(greyed)
    e2e.wait_for("the click to make the greyed library current",
                 lambda: greyed.getState().contains(pyatspi.STATE_FOCUSED))
    if greyed.getState().contains(pyatspi.STATE_SELECTED):
        raise e2e.E2EFailure("a click selected the unavailable library MAX7000")
    e2e.press_key(e2e.ESCAPE_KEYSYM)
    e2e.wait_for("Escape to close the FPGA Libraries dialog", lambda: not e2e.atspi().findDescendant(
        app, lambda node: node is not None and node.name == "FPGA Libraries" and node.getRole() == pyatspi.ROLE_DIALOG))

    e2e.press_opening_modal(fpga_button)
    tree = e2e.find(app, "FPGA Libraries")
    row = e2e.find(tree, "XC4000")
    e2e.double_click(row)
    # The double-click asks the replacement question; its OK closes the FPGA dialog.
    question = find_named(app, "Warning: All current libraries", pyatspi.ROLE_LABEL, "the replacement question")
    dialog = question.parent
    while dialog is not None and dialog.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
        dialog = dialog.parent
    e2e.press(e2e.find(dialog or app, "OK", pyatspi.ROLE_PUSH_BUTTON))

    search_order = e2e.find(app, "Library Search Order", pyatspi.ROLE_DIALOG)
    e2e.wait_for("the FPGA Libraries dialog to close", lambda: not e2e.atspi().findDescendant(
        app, lambda node: node is not None and node.name == "FPGA Libraries" and node.getRole() == pyatspi.ROLE_DIALOG))
    e2e.press(e2e.find(search_order, "OK", pyatspi.ROLE_PUSH_BUTTON))

    expected = [(os.path.join(root, "lib/xc4000"), "xc4000", 0), (os.path.join(root, "lib/prims"), "prims", 2)]
    session.wait_for_libraries(expected, "the document's libraries to be the FPGA library's")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
