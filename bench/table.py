#!/usr/bin/env python3
"""Runs the benchmarks of build/bench/ and prints the README's table of figures: for each
routine its time, the baseline it is measured against in the same run, and the ratio
routine / baseline (below 1: faster than the baseline).

A routine and its baseline are either two benchmarks of one program, paired in PAIRS below
(same arguments, e.g. the same number of libraries), or one benchmark that runs both in
alternating rounds (bench/alternating.h) and reports the counters routine_ms, <baseline>_ms
and ratio; such a benchmark needs only its texts in ALTERNATING. Paired benchmarks run
--repetitions times (5), interleaved in random order, alternating ones once (they take
medians of their own rounds); the table shows medians throughout, never means.

  bench/table.py                      run every program of build/bench/ and print the table
  bench/table.py --only 'kv|project'  run only the programs whose names match
  bench/table.py --keep DIR           keep each program's JSON output in DIR
  bench/table.py --from DIR           print the table from JSON outputs kept before
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

# (program, routine, baseline, the routine's text, the baseline's text[, only]): only names
# arguments of the routine's (benchmark's ArgNames) that select its runs for this pair; the
# baseline is the run with the routine's other arguments.
PAIRS = [
    ("bench_kvstr", "BM_KvStrAllocFree", "BM_MallocFree", "`kvStrAlloc`+`kvStrFree` of a batch of 1,024 strings of 1–62 bytes", "`malloc`+`free` of the same sizes"),
    ("bench_kvfile", "BM_KvReadLine", "BM_Getline", "`kvReadLine`, 50 MB of lines", "`getline`"),
    ("bench_kvfile", "BM_KvFileCopy", "BM_CpCommand", "`kvFileCopy`, 256 MiB", "`cp --preserve=timestamps` as a process"),
    ("bench_kvfile", "BM_KvFileCopy", "BM_CopyFileRangeLoop", "`kvFileCopy`, 256 MiB", "an in-process `copy_file_range` loop, `futimens`"),
    ("bench_kvmem", "BM_KvMemFlBatch", "BM_MallocBatch", "`kvMemFlAlloc`/`kvMemFlFree` of a batch of 1,024 blocks of 8–160 B", "`malloc`/`free`"),
    ("bench_kvmem", "BM_KvMemFlPair", "BM_MallocPair", "`kvMemFlAlloc`+`kvMemFlFree` of one 32-byte block", "`malloc`+`free`"),
    ("bench_kvhash", "BM_KvHashInsertRemove", "BM_UnorderedMapInsertRemove", "`kvHashInsert`+`kvHashRemove`, string keys", "`std::unordered_map`"),
    ("bench_kvfmt", "BM_KvSprintf", "BM_Snprintf", "`kvSprintf`, 8 of the library's formats", "glibc `snprintf`"),
    ("bench_kvfmt", "BM_KvSprintfPositional", "BM_SnprintfPositional", "`kvSprintf` with positions", "glibc `snprintf`"),
    ("bench_kvregexp", "BM_KvRegexec", "BM_PosixRegexec", "`kvRegexec`, the formatter's grammar over 6 texts", "glibc `regexec`"),
    ("bench_kvmsg", "BM_KvMsgGenerateCached", "BM_SnprintfSameText", "`kvMsgGenerate` of a cached message", "`snprintf` of the same text and arguments"),
    ("bench_kvmsg", "BM_KvMsgTextUncached", "BM_PreadSameText", "`kvMsgText`, first uncached lookup among 10,000 messages", "one `pread` of the same text"),
    ("bench_project", "BM_KpjLoad", "BM_KpjLoad_BaselineStdioDecodeStat", "the document's open of a `.kpj` (`OnOpenDocument`: checks, read, decode, the libraries tested on disk)", "stdio read, a bare decode into plain records and the same `stat` calls", {"tested": "1"}),
    ("bench_project", "BM_KpjLoad", "BM_KpjLoad_BaselineStdioDecode", "the document's open of a `.kpj` without the disk tests (as `quondelctl` and the bus-only document open)", "stdio read and a bare decode into plain records, no disk test", {"tested": "0"}),
    ("bench_project", "BM_KpjLoad_Decoder", "BM_KpjLoad_BaselineStdioDecode", "the file's decoder alone (`KpjRead` into records)", "stdio read and a bare decode into plain records"),
    ("bench_project", "BM_UpdateImage", "BM_UpdateImage_BaselineStat", "`UpdateImage` over the list", "a bare loop of the same `stat` calls"),
    ("bench_automation", "BM_RoundTrip_GetNumLibraries", "BM_RoundTrip_BaselinePeerPing", "`GetNumLibraries` over the private bus to the service in a thread, no window", "`Peer.Ping` to the same connection"),
    ("bench_automation", "BM_RoundTrip_AddLib", "BM_RoundTrip_BaselinePeerPing", "`AddLib` over the private bus to the service in a thread, no window", "`Peer.Ping` to the same connection"),
    ("bench_treeview_layout", "BM_TreeComponentChange", "BM_TreeComponentChange_BaselineTableView", "one row in or out of the tree component under a root row, painted (offscreen)", "a table view of the same model, rows and painting"),
    ("bench_automation_window", "BM_Window_BaselineGetNumLibraries", "BM_Window_BaselinePeerPing", "`GetNumLibraries` into the running `quondel` with its window on X", "`Peer.Ping` to the same program"),
    ("bench_automation_window", "BM_Window_AddLib", "BM_Window_BaselinePeerPing", "`AddLib` into the running `quondel` with its window on X", "`Peer.Ping` to the same program"),
    ("bench_automation_window", "BM_Window_DeleteLib", "BM_Window_BaselinePeerPing", "`DeleteLib` into the running `quondel` with its window on X", "`Peer.Ping` to the same program"),
    ("bench_automation_window", "BM_Window_MoveLib", "BM_Window_BaselinePeerPing", "`MoveLib` into the running `quondel` with its window on X", "`Peer.Ping` to the same program"),
]

# Alternating benchmarks: routine -> (the routine's text, the baseline's text[, the
# baseline's counter, where the benchmark reports more than one besides routine_ms]).
ALTERNATING = {
    "BM_CopyTreeJob_AgainstCpR": ("the tutorial's copy as its dialog runs it (measuring pass, copy, progress), 10,000 files, 200 MiB", "`cp -r` of the same tree"),
    "BM_CopyTree_AgainstCpR": ("`CopyDirectoryTree` alone, 10,000 files, 200 MiB", "`cp -r` of the same tree"),
    "BM_KpjSave_AgainstStdioWriteFsync": ("the document's save (`OnSaveDocument`: check, encode, lock, atomic write with `fsync`, stamp)", "stdio write + `fsync` of the same bytes"),
    "BM_KpjSave_RecordWriter_AgainstStdioWriteFsync": ("the record writer alone (`KpjWrite` of records made before, atomic write with `fsync`)", "stdio write + `fsync` of the same bytes"),
    "BM_PlotvaneIni_AgainstStdioWriteFsync": ("write `plotvane.ini` (template, backup, atomic)", "stdio write + `fsync` of the same bytes"),
    "BM_CheckProject_AgainstBareCheck": ("`CheckProject` in the process (read, decode, the check), nothing found", "a bare check of the same findings: read, decode, one `stat` per library, two hash tables, each directory's names read once into a hash table per kind"),
    "BM_QuondelctlCheck_AgainstShow": ("`quondelctl check FILE`, nothing found", "`quondelctl show FILE` of the same file"),
    "BM_ResolutionIndex_AgainstFind": ("`BuildResolutionIndex` of 100 libraries of 10,000 symbol names (one million files)", "`find DIRS -type f` over the same libraries"),
    "BM_PreviewMove_AgainstLookups": ("the preview of one move in that project (library 50 to index 10; 5,000 names change)", "one hash look-up per name of the two libraries involved"),
    "BM_AddLibEditorLinked_AgainstBareEditorCalls": ("`AddLib` in a row with the stand-in editor linked (each asks the editor whether it is alive, then offers it the library)", "the same two calls per library sent straight to the stand-in editor, no document"),
    "BM_ArchiveExe_AgainstBsdtar": ("`archive.exe --output x.tar.gz` of a project tree of 10,000 files, 200 MiB", "`bsdtar czf` of the same tree at the same gzip level"),
    "BM_QuondelctlAdd_AgainstStartAndBareAdd": ("`quondelctl add FILE PATH` as a process", "the tool's start (`quondelctl --version` as a process) and a bare add in the process (decode, append, locked write, `fsync`, rename)"),
    "BM_DocumentAdd_AgainstBareAdd": ("the document's open, `AddLib` and save in the process, as the tool runs them", "a bare add in the process"),
    "BM_DocumentAddTestedAtRead_AgainstBareAdd": ("the document's open with every library tested on disk as it is read, `AddLib` and save in the process", "a bare add in the process"),
    "BM_QuondelctlAdd_AgainstBareAdd": ("`quondelctl add FILE PATH`", "a bare add: lock, decode, append, write, `fsync`, rename"),
    "BM_QuondelctlShow_AgainstBareShow": ("`quondelctl show FILE`", "a bare show: decode, one `stat` per library, print"),
    "BM_QuondelctlShow_AgainstDecodePrint": ("`quondelctl show FILE`", "decode and print, no disk test"),
    "BM_QuondelStartup_AgainstFurnishedWindow": ("`quondel FILE` on X (Xvfb), from its start to its first painted window", "a Qt window with the same window icon, menus, tool bar pictures (themed ones from the theme), directory bar, status bar, first size and as many rows with pictures"),
    "BM_QuondelPlainStartup_AgainstFurnishedWindow": ("`quondel` on X, plain start opening the active project, to its first painted window", "a Qt window with the same furniture and as many rows"),
    "BM_NamesFollowUp_DeleteLib": ("the window's thread over `DeleteLib` of the last library and the names' follow-up until shown (offscreen)", "the same operation alone: its row, layout and painting", "operation_ms"),
    "BM_NamesFollowUp_AddLib": ("the window's thread over `AddLib` at the end and the names' follow-up until shown (offscreen)", "the same operation alone: its row, layout and painting", "operation_ms"),
    "BM_NamesFollowUp_MoveLib": ("the window's thread over `MoveLib` of the first library to the end and the names' follow-up until shown (offscreen)", "the same operation alone: its row, layout and painting", "operation_ms"),
}

# Alternating benchmarks that also measure memory: the counters routine_rss_mib,
# <baseline>_rss_mib and rss_ratio (peak resident memory, medians).
MEMORY_TEXT = "peak resident memory"

# Parts of a run's name that are settings of the run, not arguments of the benchmark.
RUN_SETTINGS = {"iterations", "repeats", "threads", "min_time", "min_warmup_time"}

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def parse_name(run_name):
    """The family and the arguments of a run: BM_X/100/real_time -> (BM_X, (100,)); named
    arguments keep their names: BM_X/libraries:100/tested:1 -> (BM_X, ("libraries:100", "tested:1"))."""
    parts = run_name.split("/")
    args = tuple(p for p in parts[1:] if re.fullmatch(r"(\w+:)?-?\d+", p) and p.split(":")[0] not in RUN_SETTINGS)
    return parts[0], args


def arg_value(arg):
    return arg.split(":")[-1]


def select(args, only):
    """The arguments left for the baseline when the run matches only, or None."""
    left = []
    for arg in args:
        name, _, value = arg.rpartition(":")
        if name in only:
            if only[name] != value:
                return None
        else:
            left.append(value)
    return tuple(left)


def load(json_text):
    """{(family, args): {"seconds": [...], "counters": {name: [...]}}} of the iterations' runs."""
    runs = {}
    for b in json.loads(json_text).get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        key = parse_name(b.get("run_name", b["name"]))
        entry = runs.setdefault(key, {"seconds": [], "counters": {}})
        entry["seconds"].append(b["real_time"] * UNIT_SECONDS[b.get("time_unit", "ns")])
        for name, value in b.items():
            if name in ("ratio", "rss_ratio") or name.endswith("_ms") or name.endswith("_rss_mib"):
                entry["counters"].setdefault(name, []).append(value)
    return runs


def duration(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            break
    else:
        unit, scale = "ns", 1e-9
    value = seconds / scale
    return f"{value:.3g} {unit}" if value < 100 else f"{value:.0f} {unit}"


def size(args):
    return "" if not args else " (" + " × ".join(f"{int(arg_value(a)):,}" for a in args) + ")"


def rows(results):
    """The table's rows: (program, routine, its text and time, baseline text and time, ratio)."""
    out = []
    for program, routine, baseline, routine_text, baseline_text, *only in PAIRS:
        runs = results.get(program, {})
        for (family, args), entry in sorted(runs.items(), key=lambda item: (item[0][0], [int(arg_value(a)) for a in item[0][1]])):
            if family != routine:
                continue
            base_args = select(args, only[0] if only else {})
            if base_args is None:
                continue
            base = runs.get((baseline, base_args)) or runs.get((baseline, ()))
            if base is None:
                continue
            mine = statistics.median(entry["seconds"])
            theirs = statistics.median(base["seconds"])
            out.append((program, routine + size(base_args), f"{routine_text}: {duration(mine)}",
                        f"{baseline_text}: {duration(theirs)}", mine / theirs))
    for program, runs in sorted(results.items()):
        for (family, args), entry in sorted(runs.items(), key=lambda item: (item[0][0], [int(arg_value(a)) for a in item[0][1]])):
            counters = entry["counters"]
            if "ratio" not in counters or "routine_ms" not in counters:
                continue
            texts = ALTERNATING.get(family, (family, "baseline"))
            candidates = [n for n in counters if n.endswith("_ms") and n != "routine_ms"]
            base = texts[2] if len(texts) > 2 else (candidates[0] if len(candidates) == 1 else None)
            if base not in counters:
                sys.exit(f"{family}: its baseline is none of the counters {candidates}; name it in ALTERNATING")
            mine = statistics.median(counters["routine_ms"]) / 1e3
            theirs = statistics.median(counters[base]) / 1e3
            out.append((program, family + size(args), f"{texts[0]}: {duration(mine)}",
                        f"{texts[1]}, alternating: {duration(theirs)}", statistics.median(counters["ratio"])))
            base_rss = next((n for n in counters if n.endswith("_rss_mib") and n != "routine_rss_mib"), None)
            if "rss_ratio" in counters and "routine_rss_mib" in counters and base_rss:
                mine_rss = statistics.median(counters["routine_rss_mib"])
                theirs_rss = statistics.median(counters[base_rss])
                out.append((program, family + size(args) + ", memory", f"{MEMORY_TEXT}: {mine_rss:.1f} MiB",
                            f"{texts[1]}: {theirs_rss:.1f} MiB", statistics.median(counters["rss_ratio"])))
    return out


# Programs whose paired benchmarks run their repetitions in order, not interleaved: each
# change of size starts the program under test anew.
NOT_INTERLEAVED = {"bench_automation_window"}


def paired_families(program):
    """The routines and baselines that PAIRS takes from program."""
    return {name for pair in PAIRS if pair[0] == program for name in pair[1:3]}


def family_of(run_name):
    return run_name.split("/")[0]


def selection(families):
    """A filter of exactly the benchmarks of these families."""
    return "^(" + "|".join(re.escape(f) for f in families) + ")(/|$)"


def run_program(path, out, arguments):
    """Runs one program into the JSON file out; its benchmarks, or None when it failed."""
    command = [path, "--benchmark_out=" + out, "--benchmark_out_format=json"] + arguments
    finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if finished.returncode != 0 or not os.path.exists(out):
        print(f"{os.path.basename(path)} failed ({finished.returncode}): {finished.stderr.strip()[-400:]}",
              file=sys.stderr)
        return None
    with open(out, encoding="utf-8") as f:
        return json.load(f)


def run_all(build, only, keep, repetitions, alternating_repetitions):
    """Runs the programs. A routine and its baseline of PAIRS are two benchmarks, each
    averaged over its own iterations: they run repetitions times, interleaved in random
    order so that both meet the machine's load alike, and the table takes the medians. The
    alternating benchmarks take turns and medians within their own rounds: they run
    alternating_repetitions times."""
    bench_dir = os.path.join(build, "bench")
    programs = sorted(p for p in os.listdir(bench_dir)
                      if p.startswith("bench_") and os.access(os.path.join(bench_dir, p), os.X_OK)
                      and os.path.isfile(os.path.join(bench_dir, p)) and re.search(only, p))
    results = {}
    for program in programs:
        path = os.path.join(bench_dir, program)
        print(f"running {program}", file=sys.stderr, flush=True)
        paired = paired_families(program)
        once = [f"--benchmark_repetitions={alternating_repetitions}"] if alternating_repetitions > 1 else []
        # (the filter of a run, its further arguments)
        groups = [(".", once)]
        if paired:
            listed = subprocess.run([path, "--benchmark_list_tests=true"], stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, text=True)
            if listed.returncode != 0:
                print(f"{program} failed to list its benchmarks ({listed.returncode}): {listed.stderr.strip()[-400:]}",
                      file=sys.stderr)
                continue
            families = {family_of(line.strip()) for line in listed.stdout.splitlines() if line.strip()}
            repeated = [f"--benchmark_repetitions={repetitions}"]
            if program not in NOT_INTERLEAVED:
                repeated.append("--benchmark_enable_random_interleaving=true")
            if families & paired:
                groups = [(selection(sorted(families & paired)), repeated)]
                if families - paired:
                    groups.append((selection(sorted(families - paired)), once))
        benchmarks, context, failed = [], None, False
        for index, (chosen, arguments) in enumerate(groups):
            output = run_program(path, os.path.join(keep, f"{program}.part{index}.json"),
                                 ["--benchmark_filter=" + chosen] + arguments)
            if output is None:
                failed = True
                break
            context = context or output.get("context")
            benchmarks += output.get("benchmarks", [])
        if failed:
            continue
        merged = {"context": context, "benchmarks": benchmarks}
        with open(os.path.join(keep, program + ".json"), "w", encoding="utf-8") as f:
            json.dump(merged, f)
        for index in range(len(groups)):
            os.remove(os.path.join(keep, f"{program}.part{index}.json"))
        results[program] = load(json.dumps(merged))
    return results


def from_directory(directory):
    results = {}
    for name in sorted(os.listdir(directory)):
        if name.startswith("bench_") and name.endswith(".json"):
            with open(os.path.join(directory, name), encoding="utf-8") as f:
                results[name[: -len(".json")]] = load(f.read())
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("--only", default="", help="run only the programs whose names match this expression")
    parser.add_argument("--keep", help="a directory for each program's JSON output")
    parser.add_argument("--from", dest="source", help="print the table from the JSON outputs in this directory")
    parser.add_argument("--repetitions", type=int, default=5,
                        help="runs of each benchmark paired with a baseline, interleaved (the table takes medians)")
    parser.add_argument("--alternating-repetitions", type=int, default=1,
                        help="runs of each alternating benchmark, which takes medians of its own rounds")
    options = parser.parse_args()
    if options.source:
        results = from_directory(options.source)
    elif options.keep:
        os.makedirs(options.keep, exist_ok=True)
        results = run_all(options.build, options.only, options.keep, options.repetitions, options.alternating_repetitions)
    else:
        with tempfile.TemporaryDirectory(prefix="quondel-bench-table-") as keep:
            results = run_all(options.build, options.only, keep, options.repetitions, options.alternating_repetitions)
    print("| Benchmark | Routine | Baseline | Ratio |")
    print("|---|---|---|---|")
    for program, name, routine, baseline, ratio in rows(results):
        print(f"| `{program}` `{name}` | {routine} | {baseline} | {ratio:.2f}× |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
