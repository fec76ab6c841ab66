"""An installation of the build into a temporary prefix, and the clean environment the
installed programs run in there: no TDIR, no build tree on PATH, a home of its own, the
current directory elsewhere."""

import os
import shutil
import subprocess
import sys
import tempfile


class InstallFailure(Exception):
    pass


# Every file an installation holds.
EXPECTED_FILES = [
    "bin/quondel",
    "bin/quondelctl",
    "bin/plotvane-sim",
    "bin/archive.exe",
    "share/quondel/kvlib.kmb",
    "share/quondel/quondel.html",
    "share/quondel/quondel.DEU.html",
    "share/quondel/quondel.DEU",
    "share/quondel/suite/plotvane.ini",
    "share/quondel/sample-suite.sh",
    "share/applications/quondel.desktop",
    "share/mime/packages/quondel.xml",
    "share/dbus-1/services/Korvalent.Document.service",
    "share/icons/hicolor/scalable/apps/quondel.svg",
    "share/icons/hicolor/scalable/mimetypes/application-x-korvalent-project.svg",
    "share/metainfo/com.korvalent.quondel.metainfo.xml",
    "share/man/man1/quondel.1.gz",
    "share/man/man1/quondelctl.1.gz",
    "share/man/man1/archive.exe.1.gz",
    "share/man/man1/plotvane-sim.1.gz",
    "share/doc/quondel/copyright",
    "share/doc/quondel/changelog.gz",
    "share/bash-completion/completions/quondelctl",
]


class Installation:
    """cmake --install into <tmp>/the prefix (a blank in it, as users' paths have)."""

    def __init__(self, cmake, build_dir):
        self.root = tempfile.mkdtemp(prefix="quondel-install-")
        self.prefix = os.path.join(self.root, "the prefix")
        result = subprocess.run([cmake, "--install", build_dir, "--prefix", self.prefix],
                                capture_output=True, text=True)
        if result.returncode != 0:
            raise InstallFailure(f"cmake --install failed:\n{result.stdout}{result.stderr}")
        self.home = os.path.join(self.root, "home")
        self.work = os.path.join(self.root, "work")
        for d in (self.work, os.path.join(self.home, ".config"), os.path.join(self.home, ".local/share"),
                  os.path.join(self.home, ".cache")):
            os.makedirs(d, exist_ok=True)

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def missing_files(self):
        return [f for f in EXPECTED_FILES if not os.path.isfile(self.path(f))]

    def environment(self, **extra):
        """Only what a user's session has: nothing of the build tree and no TDIR."""
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "LANG": "C.UTF-8",
        }
        env.update(extra)
        return env

    def run(self, program, *args, env=None, check=True):
        """Runs an installed program from bin/ in the clean environment, in the work directory."""
        result = subprocess.run([self.path("bin/" + program), *args], cwd=self.work,
                                env=env or self.environment(), capture_output=True, text=True, timeout=60)
        if check and result.returncode != 0:
            raise InstallFailure(f"{program} {' '.join(args)} ended with status {result.returncode}: "
                                 f"{result.stderr.strip()}")
        return result

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def desktop_entry(path):
    """The keys of a desktop entry's [Desktop Entry] group."""
    keys = {}
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key] = value
    return keys


def main(check, usage, failures=(), further_arguments=0):
    """argv: CMAKE BUILD_DIR and up to further_arguments more. Installs, runs
    check(installation, further arguments) and turns the outcome into the status CTest reads."""
    if not 3 <= len(sys.argv) <= 3 + further_arguments:
        print("usage: " + usage)
        return 2
    try:
        with Installation(sys.argv[1], sys.argv[2]) as inst:
            check(inst, sys.argv[3:])
    except (InstallFailure, subprocess.SubprocessError, OSError, *failures) as failure:
        print("FAIL: " + str(failure))
        return 1
    print("PASS")
    return 0
