"""The archiver's window, started as the Archive command starts it (no arguments, in the
primary directory): it shows the suite's active project, takes an archive name typed into
its field, writes the archive when Archive is pressed, and closes with Close. The archive
is read back with tarfile. Started with German as the user's language, the window is in
German."""

import os
import subprocess
import sys
import tarfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import quondele2e as e2e  # noqa: E402


def test(session):
    build_app = os.path.dirname(os.path.abspath(session.quondel))
    archiver = os.path.join(build_app, "archive.exe")
    quondelctl = os.path.normpath(os.path.join(build_app, "..", "tools", "quondelctl", "quondelctl"))
    for program in (archiver, quondelctl):
        if not os.access(program, os.X_OK):
            raise e2e.E2EFailure(f"{program} has not been built")

    primary = os.path.join(session.dir, "designs", "alu")
    os.makedirs(os.path.join(primary, "src"))
    with open(os.path.join(primary, "src", "alu.sch"), "w") as f:
        f.write("schematic\n")
    # The old search order the activation rewrites (its template, as no TDIR is set).
    with open(os.path.join(primary, "plotvane.ini"), "w") as f:
        f.write("dir [p] /before\n")
    project = os.path.join(primary, "alu.kpj")
    for args in (["new", project, "--primary", primary], ["activate", project]):
        result = subprocess.run([quondelctl, *args], env=session.env, cwd=primary, capture_output=True, text=True,
                                timeout=20)
        if result.returncode != 0:
            raise e2e.E2EFailure(f"quondelctl {args[0]} failed: {result.stderr.strip()}")

    process = session._spawn([archiver], "archive.exe", cwd=primary)
    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Archiver")
    shown = e2e.find(app, "Project", pyatspi.ROLE_TEXT)
    e2e.wait_for("the Project field to show the active project", lambda: e2e.text_of(shown) == project)

    output = os.path.join(session.dir, "alu.tar.gz")
    e2e.set_text(e2e.find(app, "Archive file", pyatspi.ROLE_TEXT), output)
    e2e.press(e2e.find(app, "Archive", pyatspi.ROLE_PUSH_BUTTON))
    e2e.find(app, "Close", pyatspi.ROLE_PUSH_BUTTON, timeout=30)
    if not os.path.exists(output):
        raise e2e.E2EFailure(f"the window says it is done but {output} does not exist")
    with tarfile.open(output) as archive:
        names = sorted(archive.getnames())
        manifest = archive.extractfile("manifest.txt").read().decode()
    expected = ["manifest.txt", "project", "project/alu.kpj", "project/plotvane.bak", "project/plotvane.ini",
                "project/src", "project/src/alu.sch"]
    if names != expected:
        raise e2e.E2EFailure(f"the archive holds {names}")
    if f"ProjectFile\t{project}\tproject/alu.kpj\n" not in manifest:
        raise e2e.E2EFailure(f"the manifest does not name the project: {manifest!r}")

    e2e.press(e2e.find(app, "Close", pyatspi.ROLE_PUSH_BUTTON))
    e2e.wait_for("archive.exe to end after Close", lambda: process.poll() is not None)

    # In German, with the Project Manager's resource file beside it.
    german = dict(session.env, LANG="de_DE.UTF-8")
    german.pop("LC_ALL", None)
    german.pop("LANGUAGE", None)
    session._spawn([archiver], "archive.exe", cwd=primary, env=german)
    app = e2e.find_application("Korvalent Archiver")
    e2e.find(app, "Archivdatei", pyatspi.ROLE_TEXT)
    if process.returncode != 0:
        raise e2e.E2EFailure(f"archive.exe ended with status {process.returncode}")


if __name__ == "__main__":
    sys.exit(e2e.main(test))
