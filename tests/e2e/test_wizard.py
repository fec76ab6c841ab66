"""The project wizard from outside: RunWizard(true) over D-Bus opens it, and its reply waits
for the wizard to close. Through the pages by their accessible names: a new project with a
name, a location that does not exist yet (created after the question), a primary
directory; no FPGA library; two libraries added through the Add Library dialog (each path
from the Select Directory dialog) and the second moved up. After Finish and the summary,
the project file's bytes and plotvane.ini are checked, and the reply is true."""

import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402


def kpj_string(text):
    data = text.encode()
    if len(data) >= 0xFF:
        raise e2e.E2EFailure(f"the test's path is too long for the short string form: {text!r}")
    return bytes([len(data)]) + data


def expected_kpj(entries, primary):
    """The project file: count, the library entries (class tag, path, alias, type), the
    primary directory."""
    out = struct.pack("<H", len(entries))
    for i, (path, alias, kind) in enumerate(entries):
        out += struct.pack("<HHH", 0xFFFF, 0, 16) + b"CPlotvaneLibrary" if i == 0 else struct.pack("<H", 0x8001)
        out += kpj_string(path) + kpj_string(alias) + struct.pack("<i", kind)
    return out + kpj_string(primary)


def click(control):
    """One click of the first mouse button in the middle of a control."""
    pyatspi = e2e.atspi()
    extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2, "b1c")


def row_names(tree):
    """The names of a tree's rows, top to bottom (its column header left out)."""
    pyatspi = e2e.atspi()
    headers = (pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_COLUMN_HEADER)
    return [child.name for child in tree if child is not None and child.getRole() not in headers]


def add_library(app, directory, alias=None):
    pyatspi = e2e.atspi()
    e2e.press(e2e.find(app, "Add", pyatspi.ROLE_PUSH_BUTTON))
    dialog = e2e.find(app, "Add Library", pyatspi.ROLE_DIALOG)
    e2e.press(e2e.find(dialog, "Browse", pyatspi.ROLE_PUSH_BUTTON))
    chooser = e2e.find(app, "Select Directory", pyatspi.ROLE_DIALOG)
    e2e.set_text(e2e.find(chooser, "Directory", pyatspi.ROLE_TEXT), directory)
    e2e.press(e2e.find(chooser, "OK", pyatspi.ROLE_PUSH_BUTTON))
    path = e2e.find(dialog, "Path", pyatspi.ROLE_TEXT)
    e2e.wait_for(f"the Add Library dialog's path to become {directory!r}", lambda: e2e.text_of(path) == directory)
    if alias is not None:
        e2e.set_text(e2e.find(dialog, "Alias", pyatspi.ROLE_TEXT), alias)
    e2e.press(e2e.find(dialog, "OK", pyatspi.ROLE_PUSH_BUTTON))
    # The next Add must find the next dialog, not this one on its way out.
    e2e.wait_for("the Add Library dialog to close after OK", lambda: not e2e.is_showing(dialog))


def test(session):
    root = os.path.join(session.dir, "work")
    suite = os.path.join(root, "suite")
    primary = os.path.join(root, "designs")
    location = os.path.join(root, "projects")  # made by the wizard after its question
    gates, ttl = os.path.join(root, "libs", "gates"), os.path.join(root, "libs", "ttl")
    for directory in (suite, primary, gates, ttl):
        os.makedirs(directory)
    for library in (gates, ttl):
        open(os.path.join(library, "sym.lib"), "w").close()  # megafile libraries
    with open(os.path.join(gates, "lib.cfg"), "w") as cfg:
        cfg.write("alias gates\n")
    with open(os.path.join(suite, "plotvane.ini"), "w") as template:
        template.write("[Plotvane]\nGrid=10\ndir [p] /template\n")
    open(os.path.join(suite, "libs.lst"), "w").close()
    session.env["TDIR"] = suite

    session.start_quondel()
    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    reply = subprocess.Popen(["gdbus", "call", "--session", "--timeout", "120", "--dest", "Korvalent.Document",
                              "--object-path", "/Korvalent/Document", "--method", "Korvalent.Document.RunWizard",
                              "true"], env=session.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        wizard = e2e.find(app, "Project Manager Wizard", pyatspi.ROLE_DIALOG)
        if reply.poll() is not None:
            raise e2e.E2EFailure("RunWizard(true) answered before the wizard closed")
        option = e2e.find(wizard, "Create a new project", pyatspi.ROLE_RADIO_BUTTON)
        if not option.getState().contains(pyatspi.STATE_CHECKED):
            raise e2e.E2EFailure("the new-project option is not chosen at first")
        if not e2e.find(wizard, "Choose a tutorial project").getState().contains(pyatspi.STATE_ENABLED):
            raise e2e.E2EFailure("the tutorial option is not enabled")
        e2e.press(e2e.find(wizard, "Next", pyatspi.ROLE_PUSH_BUTTON))

        e2e.set_text(e2e.find(wizard, "Project Name", pyatspi.ROLE_TEXT), "alu")
        e2e.set_text(e2e.find(wizard, "Location of Project File", pyatspi.ROLE_TEXT), location)
        e2e.set_text(e2e.find(wizard, "Primary Directory", pyatspi.ROLE_TEXT), primary)
        e2e.press(e2e.find(wizard, "Next", pyatspi.ROLE_PUSH_BUTTON))
        e2e.find(wizard, "Configured FPGA Libraries")
        e2e.press(e2e.find(wizard, "Next", pyatspi.ROLE_PUSH_BUTTON))

        libraries = e2e.find(wizard, "Configured Plotvane Libraries")
        add_library(app, gates)
        add_library(app, ttl, alias="ttl")
        row = e2e.find(libraries, f"{ttl} (ttl)")
        click(row)
        e2e.wait_for("the ttl row to become current", lambda: row.getState().contains(pyatspi.STATE_FOCUSED) or
                     row.getState().contains(pyatspi.STATE_SELECTED))
        e2e.press(e2e.find(wizard, "Move Up", pyatspi.ROLE_PUSH_BUTTON))
        try:
            e2e.wait_for("ttl to stand first", lambda: row_names(libraries)[:1] == [f"{ttl} (ttl)"])
        except e2e.E2EFailure as failure:
            raise e2e.E2EFailure(f"{failure}; the rows are {row_names(libraries)!r}") from None

        e2e.press(e2e.find(wizard, "Finish", pyatspi.ROLE_PUSH_BUTTON))
        summary = e2e.find(app, "New Project Information", pyatspi.ROLE_DIALOG)
        lines = e2e.find(summary, "New Project Information", pyatspi.ROLE_LIST)
        shown = [lines.getChildAtIndex(i).name for i in range(lines.childCount)]
        wanted = ["Project Name: alu", f"Project File Location: {location}", f"Primary Directory: {primary}",
                  "Libraries:", f"    {ttl} (ttl)", f"    {gates} (gates)"]
        if shown != wanted:
            raise e2e.E2EFailure(f"the summary shows {shown!r}, not {wanted!r}")
        e2e.press(e2e.find(summary, "OK", pyatspi.ROLE_PUSH_BUTTON))
        question = e2e.window_of(e2e.find(app, f"Directory '{location}/' does not exist, create it?"))
        e2e.press(e2e.find(question, "OK", pyatspi.ROLE_PUSH_BUTTON))

        out, err = reply.communicate(timeout=30)
        if reply.returncode != 0 or out.strip() != "(true,)":
            raise e2e.E2EFailure(f"RunWizard(true) answered {out.strip()!r} {err.strip()!r}")
    finally:
        if reply.poll() is None:
            reply.kill()
            reply.wait()

    project = os.path.join(location, "alu.kpj")
    with open(project, "rb") as written:
        data = written.read()
    wanted = expected_kpj([(ttl, "ttl", 2), (gates, "gates", 2)], primary)
    if data != wanted:
        raise e2e.E2EFailure(f"{project} holds {data!r}, not {wanted!r}")
    with open(os.path.join(primary, "plotvane.ini")) as ini:
        text = ini.read()
    wanted_ini = f"[Plotvane]\nGrid=10\ndir [p] {primary}\ndir [rm] {ttl} (ttl)\ndir [rm] {gates} (gates)\n"
    if text != wanted_ini:
        raise e2e.E2EFailure(f"plotvane.ini holds {text!r}, not {wanted_ini!r}")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
