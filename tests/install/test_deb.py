"""cpack -G DEB builds the Debian package from the build: it holds the files of an
installation under /usr, the desktop files name /usr/bin/quondel, and its dependencies are
those dpkg-shlibdeps read from the programs' shared libraries, with the SVG plug-in the
libraries do not name; lintian finds nothing to complain about."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from installtree import EXPECTED_FILES  # noqa: E402

SKIP = 77


def main():
    if len(sys.argv) != 3:
        print("usage: test_deb.py CPACK BUILD_DIR")
        return 2
    cpack, build = sys.argv[1], os.path.abspath(sys.argv[2])
    for tool in ("dpkg-deb", "dpkg-shlibdeps"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed (package dpkg-dev; tools/setup.sh installs it)")
            return SKIP
    out = tempfile.mkdtemp(prefix="quondel-deb-")
    try:
        result = subprocess.run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out],
                                capture_output=True, text=True, timeout=600)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        if result.returncode != 0 or len(debs) != 1:
            print(f"FAIL: cpack -G DEB made {debs}:\n{result.stdout}{result.stderr}")
            return 1
        deb = os.path.join(out, debs[0])

        listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
        files = {line.split()[-1].removeprefix(".") for line in listing.splitlines() if not line.startswith("d")}
        missing = [f for f in EXPECTED_FILES if "/usr/" + f not in files]
        outside = sorted(f for f in files if not f.startswith("/usr/"))
        if missing or outside:
            print(f"FAIL: the package lacks {missing} and holds {outside} outside /usr")
            return 1

        fields = {}
        for field in ("Package", "Section", "Maintainer", "Depends", "Description"):
            fields[field] = subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True, text=True,
                                           check=True).stdout.strip()
        depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
        if fields["Package"] != "quondel" or fields["Section"] != "devel" or not fields["Maintainer"] or \
                not fields["Description"]:
            print(f"FAIL: the package's control fields: {fields}")
            return 1
        for library in ("libqt6core6", "libqt6widgets6", "libqt6dbus6", "libc6", "libstdc++6", "libqt6svg6"):
            if library not in depends:
                print(f"FAIL: the package does not depend on {library}: {fields['Depends']}")
                return 1

        unpacked = os.path.join(out, "root")
        subprocess.run(["dpkg-deb", "-x", deb, unpacked], check=True)
        with open(os.path.join(unpacked, "usr/share/dbus-1/services/Korvalent.Document.service")) as f:
            if "Exec='/usr/bin/quondel' -Automation\n" not in f.read():
                print("FAIL: the package's D-Bus service file does not start /usr/bin/quondel")
                return 1
        with open(os.path.join(unpacked, "usr/share/applications/quondel.desktop")) as f:
            if 'Exec="/usr/bin/quondel" %f\n' not in f.read():
                print("FAIL: the package's desktop entry does not start /usr/bin/quondel")
                return 1

        # Debian's own checks of a package: no error and no warning.
        if shutil.which("lintian"):
            # lintian leaves a cache file in its TMPDIR: the test's own directory, removed below.
            checked = subprocess.run(["lintian", "--tag-display-limit", "0", deb], capture_output=True, text=True,
                                     timeout=300, env=dict(os.environ, TMPDIR=out))
            findings = [line for line in checked.stdout.splitlines() if line[:2] in ("E:", "W:")]
            if findings:
                print("FAIL: lintian finds\n" + "\n".join(findings))
                return 1
        else:
            print("note: lintian is not installed (tools/setup.sh installs it); the package's policy checks are skipped")
    finally:
        shutil.rmtree(out, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
