"""The tutorial wizard from outside: `quondel /Tutorial Filters` opens it on its tutorial page
over a suite's catalogue (only the tutorials of the product Filters listed, no Back), the
installed tutorial is chosen with the mouse, the copy page proposes the user's home
directory, and Finish makes the working copy in another directory with its progress. The
program ends when the wizard closes; then the copied files, the project file and the
catalogue's new Working group are checked."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402


def test(session):
    root = os.path.join(session.dir, "work")
    latest = os.path.join(root, "suite", "latest")
    tutor = os.path.join(root, "suite", "Tutor")
    source = os.path.join(tutor, "gates")
    os.makedirs(os.path.join(source, "sch"))
    os.makedirs(os.path.join(tutor, "other"))
    os.makedirs(latest)
    with open(os.path.join(source, "sch", "page1.sch"), "w") as schematic:
        schematic.write("schematic\n")
    open(os.path.join(source, "gates.kpj"), "w").close()
    catalogue = os.path.join(latest, "tutors.ini")
    installed = ("[Installed]\nProject1=gates\nTitle1=Logic gates\nLocation1=gates\nProduct1=Filters\n"
                 "Project2=other\nTitle2=Another product\nLocation2=other\nProduct2=Other\n")
    with open(catalogue, "w") as ini:
        ini.write(installed)
    open(os.path.join(latest, "libs.lst"), "w").close()
    with open(os.path.join(latest, "plotvane.ini"), "w") as template:
        template.write("[Plotvane]\ndir [p] /template\n")
    session.env["TDIR"] = latest
    destination = os.path.join(root, "mine")

    session.start_quondel("/Tutorial", "Filters")
    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    wizard = e2e.find(app, "Tarnwick Office Tutorial Wizard", pyatspi.ROLE_DIALOG)
    tutorials = e2e.find(wizard, "Tutorial Projects")
    row = e2e.find(tutorials, "Logic gates")
    names = [child.name for child in tutorials if child is not None]
    if "Another product" in names:
        raise e2e.E2EFailure(f"a tutorial of another product is listed: {names!r}")
    # A screen reader hears the kind in words, not only the row's picture.
    if "Installed" not in names:
        raise e2e.E2EFailure(f"the list does not say which tutorial is installed: {names!r}")
    if e2e.find(wizard, "Back", pyatspi.ROLE_PUSH_BUTTON).getState().contains(pyatspi.STATE_ENABLED):
        raise e2e.E2EFailure("the tutorial wizard's first page offers Back")
    next_button = e2e.find(wizard, "Next", pyatspi.ROLE_PUSH_BUTTON)
    if next_button.getState().contains(pyatspi.STATE_ENABLED):
        raise e2e.E2EFailure("Next is offered before a tutorial is chosen")
    e2e.click(row)
    e2e.wait_for("Next to be offered for the installed tutorial",
                 lambda: next_button.getState().contains(pyatspi.STATE_ENABLED))
    e2e.press(next_button)

    field = e2e.find(wizard, "Tutorial Project Directory", pyatspi.ROLE_TEXT)
    proposed = os.path.join(session.env["HOME"], "gates")
    if e2e.text_of(field) != proposed:
        raise e2e.E2EFailure(f"the copy page proposes {e2e.text_of(field)!r}, not {proposed!r}")
    e2e.set_text(field, destination)
    e2e.press(e2e.find(wizard, "Finish", pyatspi.ROLE_PUSH_BUTTON))

    try:
        e2e.wait_for("quondel to end with the tutorial wizard", lambda: session.program.poll() is not None,
                     timeout=20)
    except e2e.E2EFailure:
        raise e2e.E2EFailure("quondel is still running after Finish") from None
    if session.program.returncode != 0:
        raise e2e.E2EFailure(f"quondel ended with status {session.program.returncode}")

    with open(os.path.join(destination, "sch", "page1.sch")) as copied:
        if copied.read() != "schematic\n":
            raise e2e.E2EFailure("the working copy's schematic differs from the tutorial's")
    project = os.path.join(destination, "gates.kpj")
    if not os.path.getsize(project):
        raise e2e.E2EFailure(f"the tutorial's project {project} was not saved")
    with open(catalogue) as ini:
        text = ini.read()
    wanted = installed + ("[Working]\nProject1=gates\nTitle1=Logic gates\nLocation1=" + destination
                          + "\nProduct1=Filters\n")
    if text != wanted:
        raise e2e.E2EFailure(f"the catalogue holds {text!r}, not {wanted!r}")
    with open(os.path.join(source, "gates.kpj"), "rb") as original:
        if original.read():
            raise e2e.E2EFailure("the installed tutorial's project file was written to")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
