"""The installed quondel on a desktop: started from a temporary prefix in a clean
environment (no TDIR, nothing of the build tree on PATH, German as the user's language)
under Xvfb on a private bus, it shows its menus in German from the installed translation,
opens the installed German help page with the desktop's opener (and says why, with the
page's path, when the opener finds no browser), opens a project file the desktop is
asked to open (as a double-click does), and, registered system-wide by the prefix, writes
no registration of its own. Started again with the prefix unknown to the
desktop, it registers itself for the user with the same service file, and a desktop entry
and file type that agree with the installed ones. Its toolbar shows the same pictures as
the build tree's program, although the icon theme then holds the installed program icon
(a plugin loaded into both writes the pictures as the program renders them)."""

import os
import signal
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import quondele2e as e2e  # noqa: E402
import installtree  # noqa: E402
from installtree import InstallFailure, desktop_entry  # noqa: E402

REGISTRATION = ["dbus-1/services/Korvalent.Document.service", "applications/quondel.desktop",
                "mime/packages/quondel.xml"]


def picture_plugin(session, build_dir, directory):
    """Has the next program started write its toolbar's pictures into directory."""
    session.env.update({"QT_PLUGIN_PATH": os.path.join(build_dir, "tests/install/plugins"),
                        "QT_QPA_GENERIC_PLUGINS": "quondeltoolbarpictures",
                        "QUONDEL_TOOLBAR_PICTURES": directory})


def wait_for_pictures(session, directory, whose):
    e2e.wait_for(f"{whose} program to write its toolbar's pictures",
                 lambda: session._check_alive() and os.path.exists(os.path.join(directory, "done")), timeout=30)
    return {name: open(os.path.join(directory, name), "rb").read()
            for name in os.listdir(directory) if name.endswith(".png")}


def compare_pictures(installed, built):
    if sorted(installed) != sorted(built) or len(built) < 8:
        raise InstallFailure(f"the toolbars differ: {sorted(installed)} installed, {sorted(built)} in the build tree")
    differing = [name for name in built if installed[name] != built[name]]
    if differing:
        raise InstallFailure(f"installed, the toolbar shows other pictures than in the build tree: {differing}")
    # Libraries (32771) and Wizard (32777) have pictures of their own, not the program's.
    for own in ("command32771.png", "command32777.png"):
        if installed[own] == installed["window.png"]:
            raise InstallFailure(f"installed, {own[:-4]} shows the program's icon")


def stop(session):
    os.killpg(session.program.pid, signal.SIGTERM)
    session.program.wait(timeout=10)


def test(session, inst, build_dir):
    # The desktop's opener, recording what it is asked to open.
    fake_bin = os.path.join(inst.root, "fake-bin")
    opened = os.path.join(inst.root, "opened")
    os.makedirs(fake_bin)
    with open(os.path.join(fake_bin, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{opened}"\n')
    os.chmod(os.path.join(fake_bin, "xdg-open"), stat.S_IRWXU)

    data_home = os.path.join(inst.home, ".local/share")
    for name in ("TDIR", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "XDG_DATA_DIRS"):
        session.env.pop(name, None)
    session.env.update(inst.environment(LANG="de_DE.UTF-8", PATH=fake_bin + ":/usr/bin:/bin",
                                        XDG_DATA_DIRS=inst.path("share") + ":/usr/share"))
    os.chdir(inst.work)
    installed_pictures = os.path.join(inst.root, "installed-pictures")
    picture_plugin(session, build_dir, installed_pictures)
    session.start_quondel()
    installed_toolbar = wait_for_pictures(session, installed_pictures, "the installed")

    pyatspi = e2e.atspi()
    app = e2e.find_application("Korvalent Project Manager")
    bar = e2e.find(app, "Menü", pyatspi.ROLE_MENU_BAR)
    for heading in ("Datei", "Projekt", "Hilfe"):
        e2e.find(bar, heading, pyatspi.ROLE_MENU_ITEM)

    # The German program opens the German help page.
    e2e.choose_menu_command(app, "Hilfe", "Hilfethemen zum Projektmanager", bar_name="Menü")
    help_file = inst.path("share/quondel/quondel.DEU.html")
    e2e.wait_for(f"the desktop's opener to be given {help_file}",
                 lambda: os.path.exists(opened) and help_file in open(opened).read())

    # An opener that finds no browser (status 3): the window says why, with the page's path.
    with open(os.path.join(fake_bin, "xdg-open.new"), "w") as f:
        f.write("#!/bin/sh\nexit 3\n")
    os.chmod(os.path.join(fake_bin, "xdg-open.new"), stat.S_IRWXU)
    os.replace(os.path.join(fake_bin, "xdg-open.new"), os.path.join(fake_bin, "xdg-open"))
    e2e.choose_menu_command(app, "Hilfe", "Hilfethemen zum Projektmanager", bar_name="Menü")

    def failure_message():
        return pyatspi.findDescendant(app, lambda node: node is not None and node.getRole() in (
            pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG) and help_file in (node.name or "") and "(Status 3)" in node.name)

    message = e2e.wait_for("the message that the help page cannot be shown", failure_message, timeout=20)
    e2e.press(e2e.find(message, "OK", pyatspi.ROLE_PUSH_BUTTON))
    e2e.wait_for("the message to close", lambda: failure_message() is None)

    written = [f for f in REGISTRATION if os.path.exists(os.path.join(data_home, f))]
    if written:
        raise InstallFailure(f"registered system-wide, the program still wrote {written} for the user")

    # A double-click on a project file: the desktop opens it with the installed program,
    # which hands it to the one running.
    primary = os.path.join(inst.work, "clicked")
    os.makedirs(primary)
    kpj = os.path.join(inst.work, "clicked.kpj")
    inst.run("quondelctl", "new", kpj, "--primary", primary)
    opener = subprocess.run(["gio", "open", kpj], env=session.env, capture_output=True, text=True, timeout=30)
    if opener.returncode != 0:
        raise InstallFailure(f"the desktop could not open {kpj}: {opener.stderr.strip()}")
    e2e.wait_for("the window to show clicked.kpj, opened from the desktop",
                 lambda: any((window.name or "").startswith("clicked.kpj") for window in app), timeout=20)
    stop(session)

    # A desktop that does not know the prefix: the program registers itself for the user.
    session.env["XDG_DATA_DIRS"] = "/usr/local/share:/usr/share"
    session.start_quondel()
    e2e.wait_for("the registration for the user",
                 lambda: all(os.path.exists(os.path.join(data_home, f)) for f in REGISTRATION))
    stop(session)

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    service = REGISTRATION[0]
    if read(os.path.join(data_home, service)) != read(inst.path("share/" + service)):
        raise InstallFailure("the program's own service file differs from the installed one")
    own = desktop_entry(os.path.join(data_home, REGISTRATION[1]))
    installed = desktop_entry(inst.path("share/" + REGISTRATION[1]))
    for key in ("Type", "Name", "Exec", "Icon", "MimeType", "Terminal", "Categories"):
        if own.get(key) != installed.get(key):
            raise InstallFailure(f"the desktop entries differ in {key}: {own.get(key)!r} written, "
                                 f"{installed.get(key)!r} installed")
    for needle in ('type="application/x-korvalent-project"', '<glob pattern="*.kpj"/>'):
        if needle not in read(os.path.join(data_home, REGISTRATION[2])) or \
                needle not in read(inst.path("share/" + REGISTRATION[2])):
            raise InstallFailure(f"the file types do not both hold {needle}")

    # The build tree's program, where the icon theme knows no installed program icon.
    built_pictures = os.path.join(inst.root, "built-pictures")
    picture_plugin(session, build_dir, built_pictures)
    session.quondel = os.path.join(build_dir, "app/quondel")
    session.start_quondel()
    built = wait_for_pictures(session, built_pictures, "the build tree's")
    stop(session)
    compare_pictures(installed_toolbar, built)


def check(inst, further):
    with e2e.Session(inst.path("bin/quondel")) as session:
        test(session, inst, os.path.abspath(sys.argv[2]))


if __name__ == "__main__":
    sys.exit(installtree.main(check, "test_installed_program.py CMAKE BUILD_DIR", failures=(e2e.E2EFailure,)))
