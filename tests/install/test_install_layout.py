"""cmake --install into a temporary prefix, then the installed programs run in a clean
environment (no TDIR, nothing of the build tree, the current directory elsewhere) and use
only what the prefix holds: the versions, a project made, edited, shown and activated with
the installed sample suite's plotvane.ini template, the desktop files validated, the file
type compiled into a MIME database, the manual pages formatted and the completion of
quondelctl answered."""

import gzip
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import installtree  # noqa: E402
from installtree import InstallFailure  # noqa: E402

MIME_NS = "{http://www.freedesktop.org/standards/shared-mime-info}"


def check_versions(inst):
    for program in ("quondel", "quondelctl"):
        out = inst.run(program, "--version").stdout
        if not re.fullmatch(program + r" \d+\.\d+\.\d+ \(commit [0-9a-z]+\)\n", out):
            raise InstallFailure(f"{program} --version printed {out!r}")


def check_project_commands(inst):
    primary = os.path.join(inst.work, "designs")
    library = os.path.join(inst.work, "lib", "std")
    os.makedirs(library)
    inst.run("quondelctl", "new", "alu.kpj", "--primary", "designs", "--create-primary")
    inst.run("quondelctl", "add", "alu.kpj", library, "--alias", "std")
    shown = json.loads(inst.run("quondelctl", "show", "alu.kpj", "--json").stdout)
    libraries = [(entry["path"], entry["alias"]) for entry in shown["libraries"]]
    if shown["primaryDirectory"] != primary or libraries != [(library, "std")]:
        raise InstallFailure(f"show --json: {shown}")

    # plotvane.ini is made from the template of the installed sample suite, which the tool
    # finds through its own prefix: with the suite moved away there is none at all, and a
    # suite that TDIR names comes first. (Each activation gets a fresh primary directory:
    # one that holds a plotvane.ini already serves as its own template.)
    def activate(name, env=None):
        inst.run("quondelctl", "new", name + ".kpj", "--primary", name, "--create-primary")
        result = inst.run("quondelctl", "activate", name + ".kpj", env=env, check=False)
        made = os.path.join(inst.work, name, "plotvane.ini")
        with open(made, encoding="utf-8") if os.path.exists(made) else open(os.devnull) as f:
            return result, f.readline()

    with open(inst.path("share/quondel/suite/plotvane.ini"), encoding="utf-8") as t:
        installed_first_line = t.readline()
    result, first_line = activate("installed")
    if result.returncode != 0 or first_line != installed_first_line:
        raise InstallFailure(f"plotvane.ini was not made from the installed template: {result.stderr!r}")

    hidden = inst.path("share/quondel/suite-hidden")
    os.rename(inst.path("share/quondel/suite"), hidden)
    try:
        result, _ = activate("without")
    finally:
        os.rename(hidden, inst.path("share/quondel/suite"))
    if result.returncode != 1 or "plotvane.ini" not in result.stderr:
        raise InstallFailure(f"activate without the installed suite: status {result.returncode}, {result.stderr!r}")

    suite = os.path.join(inst.root, "suite")
    os.makedirs(suite)
    with open(os.path.join(suite, "plotvane.ini"), "w", encoding="utf-8") as f:
        f.write("; the suite named by TDIR\n[Plotvane]\ndir [p] x\n")
    result, first_line = activate("tdir", env=inst.environment(TDIR=suite))
    if result.returncode != 0 or first_line != "; the suite named by TDIR\n":
        raise InstallFailure("a template named by TDIR did not come before the installed one")


def check_desktop_files(inst):
    desktop = inst.path("share/applications/quondel.desktop")
    result = subprocess.run(["desktop-file-validate", desktop], capture_output=True, text=True)
    if result.returncode != 0 or result.stdout.strip():
        raise InstallFailure(f"desktop-file-validate: {result.stdout}{result.stderr}")

    # The file type: well-formed, *.kpj, and compiled by update-mime-database.
    mime = inst.path("share/mime/packages/quondel.xml")
    root = ET.parse(mime).getroot()
    types = root.findall(MIME_NS + "mime-type")
    if [t.get("type") for t in types] != ["application/x-korvalent-project"] or \
            [g.get("pattern") for g in types[0].findall(MIME_NS + "glob")] != ["*.kpj"]:
        raise InstallFailure(f"{mime} does not describe *.kpj as application/x-korvalent-project")
    icon = types[0].find(MIME_NS + "icon").get("name")
    if not os.path.isfile(inst.path(f"share/icons/hicolor/scalable/mimetypes/{icon}.svg")):
        raise InstallFailure(f"the file type's icon {icon} is not installed")
    if shutil.which("update-mime-database"):
        database = os.path.join(inst.root, "mime")
        shutil.copytree(inst.path("share/mime"), database)
        subprocess.run(["update-mime-database", database], check=True, capture_output=True)
        with open(os.path.join(database, "globs2"), encoding="utf-8") as f:
            if not any(line.strip().endswith(":application/x-korvalent-project:*.kpj") for line in f):
                raise InstallFailure("update-mime-database did not take *.kpj")
    else:
        print("note: update-mime-database (shared-mime-info) is not installed; the MIME database is not built")

    for svg in ("apps/quondel.svg", f"mimetypes/{icon}.svg"):
        ET.parse(inst.path("share/icons/hicolor/scalable/" + svg))

    # The service file starts the installed program for a client of Korvalent.Document.
    with open(inst.path("share/dbus-1/services/Korvalent.Document.service"), encoding="utf-8") as f:
        service = f.read()
    expected = f"[D-BUS Service]\nName=Korvalent.Document\nExec='{inst.path('bin/quondel')}' -Automation\n"
    if service != expected:
        raise InstallFailure(f"the D-Bus service file is {service!r}, not {expected!r}")

    metainfo = inst.path("share/metainfo/com.korvalent.quondel.metainfo.xml")
    if shutil.which("appstreamcli"):
        result = subprocess.run(["appstreamcli", "validate", "--no-net", metainfo], capture_output=True, text=True)
        if result.returncode != 0:
            raise InstallFailure(f"appstreamcli validate: {result.stdout}{result.stderr}")
    else:
        ET.parse(metainfo)
        print("SKIP (one check): appstreamcli is not installed (package appstream), so the metainfo file "
              "was only parsed as XML, not validated")


# The manual pages of the source tree, data/man/*.1: every one is installed.
MANUAL_SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "man")


def check_manual_pages(inst):
    pages = sorted(name[:-2] for name in os.listdir(MANUAL_SOURCES) if name.endswith(".1"))
    if not pages:
        raise InstallFailure(f"no manual pages found in {MANUAL_SOURCES}")
    for page in pages:
        with gzip.open(inst.path(f"share/man/man1/{page}.1.gz"), "rt", encoding="utf-8") as f:
            text = f.read()
        if not text.startswith(".TH " + page.upper() + " 1"):
            raise InstallFailure(f"{page}.1 does not begin with its title line")
        if shutil.which("groff"):
            result = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z"], input=text, capture_output=True,
                                    text=True)
            if result.returncode != 0 or result.stderr.strip():
                raise InstallFailure(f"groff warns about {page}.1: {result.stderr}")


def check_completion(inst):
    script = inst.path("share/bash-completion/completions/quondelctl")
    probe = """
source "$1"
complete -p quondelctl >/dev/null || exit 3
reply() { COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _quondelctl; echo "${COMPREPLY[*]}"; }
reply quondelctl ""
reply quondelctl add alu.kpj --t
reply quondelctl add alu.kpj --type ""
"""
    env = inst.environment(PATH=inst.path("bin") + ":/usr/bin:/bin")
    result = subprocess.run(["bash", "-c", probe, "probe", script], cwd=inst.work, env=env, capture_output=True,
                            text=True, timeout=30)
    lines = result.stdout.splitlines()
    if result.returncode != 0 or len(lines) != 3:
        raise InstallFailure(f"the completion did not answer: status {result.returncode}, {result.stdout!r}, "
                             f"{result.stderr!r}")
    commands = lines[0].split()
    for command in ("new", "show", "add", "remove", "move", "primary", "activate", "active"):
        if command not in commands:
            raise InstallFailure(f"the completion does not offer the command {command}: {commands}")
    if lines[1] != "--type" or lines[2].split() != ["r", "w", "rm", "p"]:
        raise InstallFailure(f"the completion of add's options: {lines[1:]}")


def check_help_and_suite(inst):
    # Every picture the help pages show is installed beside them; the sample suite is whole.
    missing = []
    for page in ("quondel.html", "quondel.DEU.html"):
        with open(inst.path("share/quondel/" + page), encoding="utf-8") as f:
            pictures = re.findall(r'<img src="([^"]+)"', f.read())
        if not pictures:
            raise InstallFailure(f"the installed help page {page} shows no pictures")
        missing += [p for p in pictures if not os.path.isfile(inst.path("share/quondel/" + p))]
    for name in ("libs.lst", "latest/tutors.ini", "Tutor/counter/plotvane.ini", "oldprojects/project.lst",
                 "vendors/quastrel/parts/qm40/sym.lib", "twk.html"):
        if not os.path.isfile(inst.path("share/quondel/suite/" + name)):
            missing.append("suite/" + name)
    if missing:
        raise InstallFailure("not installed: " + ", ".join(missing))


def check_sample_suite_copy(inst):
    # An installed user's working copy of the sample suite: made by the installed script,
    # writable, with the sample's modes, and the variables to set printed.
    script = inst.path("share/quondel/sample-suite.sh")
    if not os.access(script, os.X_OK):
        raise InstallFailure(f"{script} is not executable")
    copy = os.path.join(inst.work, "my sample")
    result = subprocess.run([script, copy], cwd=inst.work, env=inst.environment(), capture_output=True, text=True,
                            timeout=60)
    if result.returncode != 0:
        raise InstallFailure(f"sample-suite.sh ended with status {result.returncode}: {result.stderr.strip()}")
    for needle in ("export TDIR=", "VELLANOR=", "QUASTREL=", os.path.join(copy, "oldprojects", "project.lst")):
        if needle not in result.stdout:
            raise InstallFailure(f"sample-suite.sh did not say {needle!r}: {result.stdout!r}")
    source = inst.path("share/quondel/suite")
    for directory, _, names in os.walk(source):
        for name in names:
            relative = os.path.relpath(os.path.join(directory, name), source)
            copied = os.path.join(copy, relative)
            mode = stat.S_IMODE(os.stat(os.path.join(directory, name)).st_mode) | stat.S_IWUSR
            if not os.path.isfile(copied) or stat.S_IMODE(os.stat(copied).st_mode) != mode:
                raise InstallFailure(f"the copy's {relative} is missing or has another mode than the sample's")
    with open(os.path.join(copy, "oldprojects", "project.lst"), encoding="utf-8") as f:
        if os.path.join(copy, "oldprojects", "alu") not in f.read():
            raise InstallFailure("the copy's project list does not name its projects absolutely")


def check(inst, further):
    missing = inst.missing_files()
    if missing:
        raise InstallFailure("not installed: " + ", ".join(missing))
    check_versions(inst)
    check_project_commands(inst)
    check_desktop_files(inst)
    check_manual_pages(inst)
    check_completion(inst)
    check_help_and_suite(inst)
    check_sample_suite_copy(inst)


if __name__ == "__main__":
    sys.exit(installtree.main(check, "test_install_layout.py CMAKE BUILD_DIR",
                              failures=(ET.ParseError, ValueError)))
