#!/usr/bin/env python3
"""bench/table.py pairs each routine with its baseline of the same arguments: plain and
named arguments (ArgNames), a pair that selects the routine's runs by a named argument,
and run settings in the name (iterations:N) that are no arguments. It takes the median of
repetitions, and runs a program's paired benchmarks repeated and interleaved, its
alternating ones once.

argv: SOURCE_DIR."""

import importlib.util
import json
import os
import stat
import sys
import tempfile
import textwrap
import unittest

TABLE = None


def run(name, ms, **counters):
    return dict(name=name, run_name=name, run_type="iteration", real_time=ms, time_unit="ms", **counters)


class PairsTest(unittest.TestCase):
    def rows(self, program, benchmarks):
        return TABLE.rows({program: TABLE.load(json.dumps({"benchmarks": benchmarks}))})

    def test_named_arguments_pair_with_the_baseline_of_the_same_size_and_selection(self):
        rows = self.rows("bench_project", [
            run("BM_KpjLoad/libraries:1000/tested:1", 30.0),
            run("BM_KpjLoad/libraries:1000/tested:0", 12.0),
            run("BM_KpjLoad_BaselineStdioDecodeStat/1000", 20.0),
            run("BM_KpjLoad_BaselineStdioDecode/1000", 4.0),
        ])
        load = sorted((name, round(ratio, 2)) for program, name, _, _, ratio in rows if name.startswith("BM_KpjLoad "))
        self.assertEqual(load, [("BM_KpjLoad (1,000)", 1.5), ("BM_KpjLoad (1,000)", 3.0)])

    def test_iterations_in_a_name_are_no_argument(self):
        rows = self.rows("bench_project_startup", [
            run("BM_QuondelStartup_AgainstFurnishedWindow/1000/iterations:10/manual_time", 50.0, routine_ms=50.0,
                furnished_window_ms=40.0, ratio=1.25, routine_rss_mib=33.0, furnished_window_rss_mib=30.0,
                rss_ratio=1.1),
        ])
        self.assertEqual([(name, round(ratio, 2)) for _, name, _, _, ratio in rows],
                         [("BM_QuondelStartup_AgainstFurnishedWindow (1,000)", 1.25),
                          ("BM_QuondelStartup_AgainstFurnishedWindow (1,000), memory", 1.1)])

    def test_an_alternating_benchmark_with_more_timings_is_measured_against_the_one_named(self):
        rows = self.rows("bench_names_followup", [
            run("BM_NamesFollowUp_AddLib/libraries:100/operation:1/manual_time", 3.0, routine_ms=3.0,
                first_index_longest_turn_ms=13.0, operation_ms=2.0, wall_ms=100.0, ratio=1.5),
        ])
        self.assertEqual(len(rows), 1)
        self.assertIn(": 2 ms", rows[0][3])
        TABLE.ALTERNATING["BM_Unnamed"] = ("routine", "baseline")
        try:
            with self.assertRaises(SystemExit):
                self.rows("bench_x", [run("BM_Unnamed", 3.0, routine_ms=3.0, one_ms=1.0, other_ms=2.0, ratio=1.5)])
        finally:
            del TABLE.ALTERNATING["BM_Unnamed"]

    def test_repetitions_give_their_median_not_their_mean(self):
        rows = self.rows("bench_kvstr", [
            run("BM_KvStrAllocFree", 10.0), run("BM_KvStrAllocFree", 11.0), run("BM_KvStrAllocFree", 500.0),
            run("BM_MallocFree", 5.0), run("BM_MallocFree", 5.0), run("BM_MallocFree", 90.0),
        ])
        self.assertEqual([(name, round(ratio, 2)) for _, name, _, _, ratio in rows], [("BM_KvStrAllocFree", 2.2)])


# A stand-in benchmark program: lists its benchmarks, and for a run writes each selected
# benchmark once per repetition into the JSON output, logging its arguments.
FAKE_PROGRAM = textwrap.dedent("""\
    #!/usr/bin/env python3
    import json, re, sys
    NAMES = ["BM_KvStrAllocFree", "BM_MallocFree", "BM_Other_AgainstBaseline/100/manual_time"]
    args = dict(a.split("=", 1) for a in sys.argv[1:])
    if args.get("--benchmark_list_tests") == "true":
        print("\\n".join(NAMES))
        sys.exit(0)
    with open(sys.argv[0] + ".log", "a") as log:
        log.write(json.dumps(sys.argv[1:]) + "\\n")
    chosen = [n for n in NAMES if re.search(args.get("--benchmark_filter", "."), n)]
    runs = []
    for n in chosen:
        for i in range(int(args.get("--benchmark_repetitions", "1"))):
            counters = {"routine_ms": 3.0, "baseline_ms": 2.0, "ratio": 1.5} if "Against" in n else {}
            runs.append(dict(name=n, run_name=n, run_type="iteration", real_time=10.0 + i, time_unit="ms", **counters))
    with open(args["--benchmark_out"], "w") as out:
        json.dump({"context": {}, "benchmarks": runs}, out)
    """)


class RunTest(unittest.TestCase):
    def test_paired_benchmarks_repeat_interleaved_and_the_others_run_once(self):
        with tempfile.TemporaryDirectory(prefix="quondel-test-bench-table-") as root:
            os.makedirs(os.path.join(root, "bench"))
            program = os.path.join(root, "bench", "bench_kvstr")
            unpaired = os.path.join(root, "bench", "bench_unpaired")
            for path in (program, unpaired):
                with open(path, "w", encoding="utf-8") as f:
                    f.write(FAKE_PROGRAM)
                os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
            keep = os.path.join(root, "keep")
            os.makedirs(keep)
            results = TABLE.run_all(root, "", keep, 5, 1)
            with open(program + ".log", encoding="utf-8") as f:
                calls = [json.loads(line) for line in f]
            self.assertEqual(len(calls), 2)
            paired = next(c for c in calls if any("AllocFree" in a for a in c))
            self.assertIn("--benchmark_repetitions=5", paired)
            self.assertIn("--benchmark_enable_random_interleaving=true", paired)
            self.assertFalse(any("Against" in a for a in paired))
            alternating = next(c for c in calls if c is not paired)
            self.assertFalse(any(a.startswith("--benchmark_repetitions") for a in alternating))
            self.assertFalse(any("AllocFree" in a or "MallocFree" in a for a in alternating))
            runs = results["bench_kvstr"]
            self.assertEqual(len(runs[("BM_KvStrAllocFree", ())]["seconds"]), 5)
            self.assertEqual(len(runs[("BM_Other_AgainstBaseline", ("100",))]["seconds"]), 1)
            with open(unpaired + ".log", encoding="utf-8") as f:
                self.assertEqual([json.loads(line)[-1] for line in f], ["--benchmark_filter=."])
            self.assertEqual(len(results["bench_unpaired"]), 3)
            self.assertEqual(sorted(os.listdir(keep)), ["bench_kvstr.json", "bench_unpaired.json"])


if __name__ == "__main__":
    spec = importlib.util.spec_from_file_location("table", os.path.join(sys.argv.pop(1), "bench", "table.py"))
    TABLE = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(TABLE)
    unittest.main()
