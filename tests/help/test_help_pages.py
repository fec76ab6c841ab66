"""The help pages as a reader's browser shows them: both pages (quondel.html and the German
quondel.DEU.html, as the build places them in build/data) are loaded in headless Chromium,
each inside a frame of a small probe page that, once everything has loaded, writes down
what the browser made of it: the page's anchors, every picture and whether it loaded, and
every link. Then every topic a Help button or F1 opens must be an anchor of both pages,
every picture must have loaded, and every link must reach an existing file and, with a
fragment, an anchor in it. The German page has the English page's sections and shows the
same pictures, taken from the German program (images/DEU/). Without Chromium the test is skipped (status 77).

    test_help_pages.py DATA_DIR HELP_TOPICS_PROGRAM"""

import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

PAGES = ("quondel.html", "quondel.DEU.html")
SKIP = 77
# Chromium starts slowly on a loaded machine; the probe's own wait is on the page's load.
BROWSER_TIMEOUT = 180

# The probe: loads the page into a frame; the frame's load event comes after the page and
# all its pictures have loaded (or failed), and only then is the result written.
PROBE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<pre id="probe-result">pending</pre>
<iframe id="page" src="{page}"></iframe>
<script>
document.getElementById("page").addEventListener("load", function () {{
  var out = document.getElementById("probe-result");
  try {{
    var doc = this.contentDocument;
    var ids = Array.prototype.map.call(doc.querySelectorAll("[id]"), function (e) {{ return e.id; }});
    var pictures = Array.prototype.map.call(doc.images, function (img) {{
      return {{src: img.getAttribute("src"), url: img.src, loaded: img.complete && img.naturalWidth > 0,
              alt: img.getAttribute("alt") || ""}};
    }});
    var links = Array.prototype.map.call(doc.querySelectorAll("a[href]"), function (a) {{
      return {{href: a.getAttribute("href"), url: a.href}};
    }});
    out.textContent = JSON.stringify({{title: doc.title, lang: doc.documentElement.lang, ids: ids,
                                       pictures: pictures, links: links}});
  }} catch (e) {{
    out.textContent = "error: " + e;
  }}
}});
</script>
</body></html>
"""


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


def browse(chromium, probe, profile):
    """The probe page's DOM as Chromium leaves it once it has loaded."""
    argv = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--user-data-dir=" + profile, "--allow-file-access-from-files", "--dump-dom",
            "file://" + urllib.parse.quote(probe)]
    if os.geteuid() == 0:
        argv.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
    env = dict(os.environ, HOME=profile)
    result = subprocess.run(argv, capture_output=True, text=True, timeout=BROWSER_TIMEOUT, env=env,
                            stdin=subprocess.DEVNULL)
    if result.returncode != 0:
        raise AssertionError(f"chromium ended with status {result.returncode}: {result.stderr[-2000:]}")
    return result.stdout


def read_page(chromium, data, page, scratch):
    probe = os.path.join(scratch, "probe-" + page)
    with open(probe, "w", encoding="utf-8") as f:
        f.write(PROBE.format(page=html.escape(urllib.parse.quote("file://" + os.path.join(data, page), safe=":/"))))
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    dom = browse(chromium, probe, profile)
    found = re.search(r'<pre id="probe-result">(.*?)</pre>', dom, re.S)
    if not found:
        raise AssertionError(f"{page}: the browser left no probe result: {dom[:500]!r}")
    text = html.unescape(found.group(1))
    if not text.startswith("{"):
        raise AssertionError(f"{page}: the probe could not read the page: {text}")
    return json.loads(text)


def anchors_of_file(path, cache):
    """The ids of a file the pages link to (the pages themselves come from the browser)."""
    if path not in cache:
        with open(path, encoding="utf-8", errors="replace") as f:
            cache[path] = set(re.findall(r'\bid="([^"]+)"', f.read()))
    return cache[path]


def check_page(page, seen, topics, data, anchors):
    problems = []
    ids = set(seen["ids"])
    for topic in topics:
        if topic not in ids:
            problems.append(f"{page}: no anchor for the help topic {topic!r}")
    if not seen["pictures"]:
        problems.append(f"{page}: shows no pictures")
    for picture in seen["pictures"]:
        if not picture["loaded"]:
            problems.append(f"{page}: the picture {picture['src']} did not load")
        if len(picture["alt"]) < 20:
            problems.append(f"{page}: the picture {picture['src']} is not described for those who cannot see it")
    for link in seen["links"]:
        url = urllib.parse.urlsplit(link["url"])
        if url.scheme != "file":
            problems.append(f"{page}: the link {link['href']} leaves the help ({url.scheme})")
            continue
        target = urllib.parse.unquote(url.path)
        if not os.path.isfile(target):
            problems.append(f"{page}: the link {link['href']} reaches no file ({target})")
            continue
        if url.fragment:
            target_ids = ids if os.path.samefile(target, os.path.join(data, page)) else anchors_of_file(target, anchors)
            if urllib.parse.unquote(url.fragment) not in target_ids:
                problems.append(f"{page}: the link {link['href']} reaches no anchor in {os.path.basename(target)}")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    data, topics_program = os.path.abspath(sys.argv[1]), sys.argv[2]
    chromium = find_chromium()
    if not chromium:
        print("SKIP: no chromium on PATH to read the help pages in (Debian's package chromium; "
              "tools/setup.sh installs it)")
        return SKIP
    topics = subprocess.run([topics_program], capture_output=True, text=True, check=True,
                            timeout=60).stdout.split()
    if not topics:
        print("FAIL: the program names no help topics")
        return 1
    scratch = tempfile.mkdtemp(prefix="quondel-help-pages-")
    try:
        seen = {page: read_page(chromium, data, page, scratch) for page in PAGES}
        problems = []
        anchors = {}
        for page in PAGES:
            problems += check_page(page, seen[page], topics, data, anchors)
        # The German page is the English one in German: the same sections, in German.
        english, german = set(seen[PAGES[0]]["ids"]), set(seen[PAGES[1]]["ids"])
        if english != german:
            problems.append(f"the pages' anchors differ: only English {sorted(english - german)}, "
                            f"only German {sorted(german - english)}")
        # The German page shows the German program.
        english_pictures = [p["src"] for p in seen[PAGES[0]]["pictures"]]
        german_pictures = [p["src"] for p in seen[PAGES[1]]["pictures"]]
        if german_pictures != [src.replace("images/", "images/DEU/", 1) for src in english_pictures]:
            problems.append(f"{PAGES[1]} does not show the German pictures of the English page's: {german_pictures}")
        if seen[PAGES[1]]["lang"] != "de":
            problems.append(f"{PAGES[1]} is not marked as German (lang={seen[PAGES[1]]['lang']!r})")
    except (AssertionError, subprocess.SubprocessError, OSError, ValueError) as failure:
        print(f"FAIL: {failure}")
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if problems:
        print("FAIL:\n  " + "\n  ".join(problems))
        return 1
    for page in PAGES:
        print(f"{page}: {len(seen[page]['ids'])} anchors, {len(seen[page]['pictures'])} pictures, "
              f"{len(seen[page]['links'])} links; topics {', '.join(topics)}")
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
