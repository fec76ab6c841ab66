"""Drives the real quondel from outside, as a user would: under Xvfb, on a private session
bus, with accessibility on, finding controls through AT-SPI by their accessible names.

Every wait is bounded and fails with a message that says what did not happen; every
process started here is ended by its process id (its own process group) when the session
closes."""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's SKIP_RETURN_CODE for the e2e tests


class E2EFailure(Exception):
    pass


def skip(message):
    print("SKIP: " + message)
    sys.exit(SKIP)


def wait_for(what, predicate, timeout=10.0, interval=0.05):
    """Polls predicate until it answers something true; fails naming what was awaited."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # a control that is still coming up
            last_error = error
        time.sleep(interval)
    detail = f" (last error: {last_error})" if last_error else ""
    raise E2EFailure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")


class Session:
    """Xvfb, a private session bus, the accessibility bus and the program."""

    def __init__(self, quondel):
        self.quondel = quondel
        self.processes = []
        self.dir = tempfile.mkdtemp(prefix="quondel-e2e-")
        self.env = dict(os.environ)

    # -- set-up ---------------------------------------------------------------------------

    def start(self):
        for tool in ("Xvfb", "dbus-daemon", "gdbus"):
            if not shutil.which(tool):
                skip(f"{tool} is not installed (tools/setup.sh installs it)")
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.access(p, os.X_OK)), None)
        if not launcher:
            skip("at-spi-bus-launcher is not installed (package at-spi2-core, tools/setup.sh installs it)")
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "runtime")
        for d in (home, runtime, os.path.join(home, ".config"), os.path.join(home, ".local/share"),
                  os.path.join(home, ".cache")):
            os.makedirs(d, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_RUNTIME_DIR": runtime,
            "TDIR": "",
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
        })
        self.env.pop("SESSION_MANAGER", None)
        self._start_xvfb()
        self._start_bus()
        self._spawn([launcher, "--launch-immediately"], "at-spi-bus-launcher")
        wait_for("the accessibility bus (org.a11y.Bus) on the private session bus",
                 lambda: self._name_has_owner("org.a11y.Bus"))
        # pyatspi finds the accessibility bus through the session bus named here.
        os.environ.update(self.env)
        return self

    def _spawn(self, argv, name, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def _read_line(self, fd, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        data = b""
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise E2EFailure(f"timed out waiting for {what}")
            chunk = os.read(fd, 4096)
            if not chunk:
                raise E2EFailure(f"{what}: the process ended first")
            data += chunk
        return data.decode().strip()

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0", "1280x1024x24"],
                    "Xvfb", pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        try:
            self.env["DISPLAY"] = ":" + self._read_line(read_end, "Xvfb to report its display")
        finally:
            os.close(read_end)

    def _start_bus(self):
        config = os.path.join(self.dir, "bus.conf")
        with open(config, "w") as out:
            out.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={self.dir}/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        read_end, write_end = os.pipe()
        self._spawn(["dbus-daemon", "--nofork", "--config-file=" + config, "--print-address=" + str(write_end)],
                    "dbus-daemon", pass_fds=(write_end,))
        os.close(write_end)
        try:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_line(read_end, "dbus-daemon to report its address")
        finally:
            os.close(read_end)

    # -- the program ----------------------------------------------------------------------

    def start_quondel(self, *args):
        self.program = self._spawn([self.quondel, *args], "quondel")
        # The owner must be this program (a name can outlive an owner that has just ended).
        wait_for("quondel to own Korvalent.Document on the private bus",
                 lambda: self._check_alive() and self._owner_pid("Korvalent.Document") == self.program.pid, timeout=20)

    def _check_alive(self):
        code = self.program.poll()
        if code is not None:
            raise E2EFailure(f"quondel ended with status {code}")
        return True

    def gdbus(self, *args, timeout=10):
        result = subprocess.run(["gdbus", "call", "--session", *args], env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            raise E2EFailure(f"gdbus call {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def _name_has_owner(self, name):
        return self.gdbus("--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method",
                          "org.freedesktop.DBus.NameHasOwner", name) == "(true,)"

    def _owner_pid(self, name):
        """The process id of the owner of name on the private bus; None when it has none."""
        try:
            answer = self.gdbus("--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                                "--method", "org.freedesktop.DBus.GetConnectionUnixProcessID", name)
        except E2EFailure:
            return None
        # (uint32 1234,)
        return int(answer.strip("(,)").split()[-1])

    def document(self, method, *args):
        # "--": an argument such as -1 is a value, not an option of gdbus.
        return self.gdbus("--dest", "Korvalent.Document", "--object-path", "/Korvalent/Document", "--method",
                          method, "--", *args)

    def primary_directory(self):
        answer = self.document("org.freedesktop.DBus.Properties.Get", "Korvalent.Document", "PrimaryDirectory")
        # (<'/path'>,)
        if not (answer.startswith("(<'") and answer.endswith("'>,)")):
            raise E2EFailure(f"unexpected PrimaryDirectory answer {answer!r}")
        return answer[3:-4]

    def set_primary_directory(self, directory):
        self.document("org.freedesktop.DBus.Properties.Set", "Korvalent.Document", "PrimaryDirectory",
                      "<'" + directory.replace("\\", "\\\\").replace("'", "\\'") + "'>")

    def libraries(self):
        """The document's search list over D-Bus: (path, alias, type code) for each entry."""
        def text(answer):  # ('/path',)
            return answer[2:-3]

        count = int(self.document("Korvalent.Document.GetNumLibraries").strip("(,)"))
        return [(text(self.document("Korvalent.Document.GetLibraryPath", str(i))),
                 text(self.document("Korvalent.Document.GetLibraryAlias", str(i))),
                 int(self.document("Korvalent.Document.GetLibraryType", str(i)).strip("(,)")))
                for i in range(count)]

    def wait_for_libraries(self, expected, what):
        """Waits until the document's search list is expected; fails naming what it is."""
        try:
            wait_for(what, lambda: self.libraries() == expected)
        except E2EFailure as failure:
            raise E2EFailure(f"{failure}; it is {self.libraries()!r}") from None

    # -- tear-down ------------------------------------------------------------------------

    def close(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait(timeout=5)
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.close()
        return False


# -- AT-SPI ---------------------------------------------------------------------------------

def atspi():
    try:
        import pyatspi  # imported late: it connects to the bus named in the environment
    except ImportError:
        skip("python3-pyatspi is not installed for " + sys.executable + " (tools/setup.sh installs it)")
    return pyatspi


def find_application(name_fragment, timeout=15):
    pyatspi = atspi()

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and name_fragment.lower() in (app.name or "").lower():
                return app
        return None

    try:
        return wait_for(f"the application {name_fragment!r} on the accessibility bus", look, timeout=timeout)
    except E2EFailure as failure:
        names = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
        raise E2EFailure(f"{failure}; the bus lists {names}") from None


def find(root, name, role=None, timeout=10, showing=True):
    """The first control under root with this accessible name (and role), searched afresh
    until it is there."""
    pyatspi = atspi()

    def matches(node):
        if node is None or node.name != name:
            return False
        if role is not None and node.getRole() != role:
            return False
        return not showing or node.getState().contains(pyatspi.STATE_SHOWING)

    def look():
        return pyatspi.findDescendant(root, matches)

    return wait_for(f"a control named {name!r}", look, timeout=timeout)


def is_showing(control):
    """Whether a control (or window) is on the screen; one that is gone (defunct) is not. A
    control that does not answer raises, so that a wait asks again."""
    pyatspi = atspi()
    state = control.getState()
    return state.contains(pyatspi.STATE_SHOWING) and not state.contains(pyatspi.STATE_DEFUNCT)


def find_labelled(root, label, timeout=10):
    """The control that a label (its text as shown, "Type:") names as its buddy: a drop-down
    list's accessible name is its current item, so it is found through its label."""
    pyatspi = atspi()
    caption = find(root, label, pyatspi.ROLE_LABEL, timeout=timeout)

    def target():
        for relation in caption.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR and relation.getNTargets() > 0:
                return relation.getTarget(0)
        return None

    return wait_for(f"the control labelled {label!r}", target, timeout=timeout)


_NEEDED_TO_PRESS = ("showing", "enabled", "sensitive")
_STATE_NAMES = ("showing", "visible", "enabled", "sensitive", "active", "focused", "pressed", "checked", "defunct")


def states_of(control):
    """The states of a control that tell whether it can be pressed, as text ("showing, enabled, ...")."""
    pyatspi = atspi()
    try:
        state = control.getState()
    except Exception as error:  # a control that is going away
        return f"unknown ({error})"
    held = [n for n in _STATE_NAMES if state.contains(getattr(pyatspi, "STATE_" + n.upper()))]
    lacking = [n for n in _NEEDED_TO_PRESS if n not in held]
    return ", ".join(held + ["not " + n for n in lacking]) or "none"


def describe(control):
    """A control as a failure names it: its name, role, window and states."""
    try:
        window = window_of(control)
        where = f" in the {window.getRoleName()} {window.name!r}" if window is not None and window != control else ""
        return f"the {control.getRoleName()} {control.name!r}{where} ({states_of(control)})"
    except Exception as error:
        return f"a control that no longer answers ({error})"


# The windows that can hold a press back: a popup (a menu, a drop-down list) is not one.
_BLOCKING_ROLES = ("ROLE_DIALOG", "ROLE_FRAME", "ROLE_ALERT", "ROLE_FILE_CHOOSER")


def window_of(control):
    """The program's top-level window that holds a control (the control itself for a window)."""
    pyatspi = atspi()
    node = control
    while node is not None:
        parent = node.parent
        if parent is None or parent.getRole() == pyatspi.ROLE_APPLICATION:
            return node
        node = parent
    return None


def _other_active_window(control):
    """A window of the program other than the control's own that is the active one: a modal
    dialog that is still coming or still going (its closing click not run yet) takes the
    press away or lets it run under the dialog. Without a window manager no window is
    active once a dialog has closed; that blocks nothing."""
    pyatspi = atspi()
    own = window_of(control)
    roles = tuple(getattr(pyatspi, role) for role in _BLOCKING_ROLES)
    for window in control.getApplication() or []:
        if window is None or window == own or window.getRole() not in roles:
            continue
        state = window.getState()
        if state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_ACTIVE):
            return window
    return None


def _press_action(control):
    try:
        action = control.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
    except Exception as error:  # a control that went away after it was found
        raise E2EFailure(f"cannot press {describe(control)}: its actions do not answer ({error})") from None
    for i, name in enumerate(names):
        if name in ("press", "Press", "click", "activate", "ShowMenu"):
            return action, i
    raise E2EFailure(f"{describe(control)} offers no press action (only {names})")


def _wait_until_pressable(control, timeout):
    """Waits until a press can reach the control: it is showing, enabled and sensitive (Qt
    drops the press action of a disabled button without a word), and no other window of the
    program is the active one."""
    pyatspi = atspi()
    blocker = []

    def ready():
        state = control.getState()
        if not all(state.contains(s) for s in (pyatspi.STATE_SHOWING, pyatspi.STATE_ENABLED, pyatspi.STATE_SENSITIVE)):
            return False
        blocker[:] = [_other_active_window(control)]
        return blocker[0] is None

    try:
        wait_for("the control to become pressable", ready, timeout=timeout)
    except E2EFailure as failure:
        above = f"; the {blocker[0].getRoleName()} {blocker[0].name!r} is the active window" if blocker and \
            blocker[0] is not None else ""
        raise E2EFailure(f"cannot press {describe(control)}: {failure}{above}") from None


def _wait_until_clicked(control, timeout):
    """Waits until the press has done its work. Qt's press action of a button is
    animateClick: the button goes down at once and is clicked 100 ms later by a timer, so a
    test that went on at once would still see the window as it was (a dialog whose OK is
    still to come), and a second press there would be lost with that window. The button
    comes up as its click begins; a control that is gone has been clicked too."""
    pyatspi = atspi()

    def released():
        state = control.getState()
        return state.contains(pyatspi.STATE_DEFUNCT) or not state.contains(pyatspi.STATE_PRESSED)

    try:
        wait_for("the press to be carried out (the control to come up again)", released, timeout=timeout)
    except E2EFailure as failure:
        raise E2EFailure(f"pressed {describe(control)}, but {failure}") from None


def press(control, timeout=10):
    """Presses a control through its action as a click would, once the press can reach it,
    and returns when the click has happened (a dialog that the click opens may be coming;
    a dialog that it closes is closed)."""
    _wait_until_pressable(control, timeout)
    action, index = _press_action(control)
    try:
        action.doAction(index)
    except Exception as error:
        raise E2EFailure(f"pressing {describe(control)} failed: {error}") from None
    _wait_until_clicked(control, timeout)


def press_opening_modal(control, timeout=10):
    """Presses a control whose action runs a modal dialog before it answers (a menu item
    triggers its command at once): the press is not waited for beyond a short time."""
    from gi.repository import Atspi, GLib
    _wait_until_pressable(control, timeout)
    action, index = _press_action(control)
    Atspi.set_timeout(1000, 1000)
    try:
        action.doAction(index)
    except GLib.Error:
        pass  # the dialog is up; the answer comes when it closes
    finally:
        Atspi.set_timeout(800, 15000)  # libatspi's defaults
    _wait_until_clicked(control, timeout)


def choose_menu_command(app, menu, command, bar_name="Menu"):
    """Opens a menu of the menu bar and presses the command whose text, without its
    shortcut (menu items are named "Libraries...\tIns"), is command; the command may run a
    modal dialog. bar_name: the menu bar's accessible name in the program's language."""
    pyatspi = atspi()
    bar = find(app, bar_name, pyatspi.ROLE_MENU_BAR)
    heading = find(bar, menu, pyatspi.ROLE_MENU_ITEM)

    def item():
        return pyatspi.findDescendant(heading, lambda node: node is not None and node.getRole() ==
                                      pyatspi.ROLE_MENU_ITEM and node.name.split("\t")[0] == command)

    # A command triggered through its action leaves its menu open; pressing the heading
    # again would close it.
    shown = item()
    if shown is None or not shown.getState().contains(pyatspi.STATE_SHOWING):
        press(heading)
    entry = wait_for(f"the command {command!r} in the menu {menu!r}", item)
    if not entry.getState().contains(pyatspi.STATE_ENABLED):
        raise E2EFailure(f"the command {command!r} in the menu {menu!r} is disabled")
    press_opening_modal(entry)


def text_of(control):
    text = control.queryText()
    return text.getText(0, text.characterCount)


def set_text(control, value):
    control.queryEditableText().setTextContents(value)


# There is no window manager on the Xvfb display, so a dialog's window need not be the
# active one and keys may go elsewhere: fields are filled through the EditableText
# interface, buttons pressed through their actions, rows double-clicked with the mouse.

def double_click(control):
    """Double-clicks the middle of a control with the first mouse button (through XTest)."""
    _mouse(control, "b1d")


def _mouse(control, event):
    pyatspi = atspi()
    extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if extents.width <= 0 or extents.height <= 0:
        raise E2EFailure(f"{control.name!r} has no area on the screen to click")
    pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2, event)


def click(control):
    """Clicks the middle of a control with the first mouse button (through XTest)."""
    _mouse(control, "b1c")


def drag(source, target, steps=8):
    """Drags the middle of one control onto the middle of another with the first mouse
    button (through XTest), moving in steps as a hand does, so that the drag starts."""
    pyatspi = atspi()

    def middle(control):
        extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if extents.width <= 0 or extents.height <= 0:
            raise E2EFailure(f"{control.name!r} has no area on the screen to drag")
        return extents.x + extents.width // 2, extents.y + extents.height // 2

    (x1, y1), (x2, y2) = middle(source), middle(target)
    pyatspi.Registry.generateMouseEvent(x1, y1, "abs")
    pyatspi.Registry.generateMouseEvent(x1, y1, "b1p")
    for step in range(1, steps + 1):
        time.sleep(0.05)  # pacing of the hand's movement; the test waits on its outcome
        pyatspi.Registry.generateMouseEvent(x1 + (x2 - x1) * step // steps, y1 + (y2 - y1) * step // steps, "abs")
    time.sleep(0.05)
    pyatspi.Registry.generateMouseEvent(x2, y2, "b1r")


ESCAPE_KEYSYM = 0xff1b


def press_key(keysym):
    """Presses and releases a key (an X keysym) through XTest; it reaches the window with the
    input focus, which without a window manager is the one under the pointer."""
    pyatspi = atspi()
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


CONTROL_MASK = 1 << 2
SHIFT_MASK = 1 << 0


def press_key_with(keysym, modifiers):
    """Presses and releases a key with modifiers held (an X modifier mask such as
    CONTROL_MASK | SHIFT_MASK), through XTest, to the window with the input focus."""
    pyatspi = atspi()
    pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_LOCKMODIFIERS)
    try:
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    finally:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_UNLOCKMODIFIERS)


def choose_from_list(combo, item):
    """Opens a drop-down list and clicks one of its items."""
    pyatspi = atspi()
    press(combo)
    entry = find(combo, item, pyatspi.ROLE_LIST_ITEM)
    click(entry)
    # The list's accessible name is its current item.
    wait_for(f"the drop-down list to show {item!r}", lambda: combo.name == item)


def _windows_shown():
    """The program's top-level windows with their names, to tell what was up when a test failed."""
    try:
        pyatspi = atspi()
        names = []
        for app in pyatspi.Registry.getDesktop(0):
            for window in app or []:
                if window is not None and window.getState().contains(pyatspi.STATE_SHOWING):
                    names.append(f"{window.getRoleName()} {window.name!r}")
        return ", ".join(names) or "none"
    except Exception as error:  # the diagnosis must not hide the failure
        return f"unknown ({error})"


def main(test):
    """Runs test(session) and turns the outcome into the process status CTest reads."""
    if len(sys.argv) < 2:
        print("usage: test_*.py <path of quondel>")
        return 2
    try:
        # Absolute: a test may start a second quondel in another directory.
        with Session(os.path.abspath(sys.argv[1])) as session:
            try:
                test(session)
            except E2EFailure as failure:
                failure.windows = _windows_shown()  # while the program is still there
                raise
    except E2EFailure as failure:
        print("FAIL: " + str(failure))
        if hasattr(failure, "windows"):
            print("windows on the screen: " + failure.windows)
        return 1
    print("PASS")
    return 0
