"""A second start with a project while the running window has unsaved changes: the window
asks the save question; Cancel keeps the edit and the start ends with status 1 and the
reason; while the question is up the bus's changes are refused as busy and its reads
answer; No opens the project handed over (named relative to the start's directory)."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402


def save_question(app, project):
    pyatspi = e2e.atspi()
    text = f"Save changes to {project}?"
    label = e2e.wait_for(f"the question {text!r}", lambda: pyatspi.findDescendant(
        app, lambda node: node is not None and node.name == text and node.getRole() == pyatspi.ROLE_LABEL))
    box = label.parent
    while box is not None and box.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
        box = box.parent
    return box or app


def second_start(session, name):
    return session._spawn([session.quondel, name], "second quondel", cwd=session.dir, stderr=subprocess.PIPE,
                          text=True)


def ended(process, what):
    e2e.wait_for(what, lambda: process.poll() is not None, timeout=20)
    return process.returncode, process.stderr.read()


def test(session):
    suite = os.path.join(session.dir, "suite")
    os.makedirs(suite)
    with open(os.path.join(suite, "plotvane.ini"), "w") as template:
        template.write("[Plotvane]\n")
    session.env["TDIR"] = suite
    a, b = os.path.join(session.dir, "A.kpj"), os.path.join(session.dir, "B.kpj")

    session.start_quondel()
    session.set_primary_directory(session.dir)
    for path, project in (("/lib/b", b), ("/lib/a", a)):
        session.document("Korvalent.Document.RemoveAllLibraries")
        session.document("Korvalent.Document.AddLib", path, "", "int16 0", "int32 -1")
        session.document("Korvalent.Document.SaveAs", project)
    session.document("Korvalent.Document.AddLib", "/lib/added", "", "int16 0", "int32 -1")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    start = second_start(session, "B.kpj")
    box = save_question(app, a)
    e2e.press(e2e.find(box, "Cancel", pyatspi.ROLE_PUSH_BUTTON))
    code, said = ended(start, "the second start to end after Cancel")
    if code != 1 or "unsaved changes" not in said:
        raise e2e.E2EFailure(f"after Cancel the second start ended with {code} and said {said!r}")
    session.wait_for_libraries([("/lib/a", "", 0), ("/lib/added", "", 0)], "A to keep its edit")

    start = second_start(session, "B.kpj")
    box = save_question(app, a)
    # The question is a modal window: changes are refused, reads answer.
    refused = subprocess.run(["gdbus", "call", "--session", "--dest", "Korvalent.Document", "--object-path",
                              "/Korvalent/Document", "--method", "Korvalent.Document.AddLib", "--", "/lib/bus", "",
                              "int16 0", "int32 -1"], env=session.env, capture_output=True, text=True, timeout=10)
    if refused.returncode == 0 or "Korvalent.Document.Error.Busy" not in refused.stderr:
        raise e2e.E2EFailure(f"AddLib under the save question answered {refused.stdout or refused.stderr!r}")
    if session.document("Korvalent.Document.GetNumLibraries") != "(2,)":
        raise e2e.E2EFailure("GetNumLibraries did not answer under the save question")
    e2e.press(e2e.find(box, "No", pyatspi.ROLE_PUSH_BUTTON))
    code, said = ended(start, "the second start to end after No")
    if code != 0:
        raise e2e.E2EFailure(f"after No the second start ended with {code} and said {said!r}")
    session.wait_for_libraries([("/lib/b", "", 0)], "B to be open")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
