#!/usr/bin/env python3
"""bench/table.py pairs each routine with its baseline of the same arguments: plain and
named arguments (ArgNames), a pair that selects the routine's runs by a named argument,
and run settings in the name (iterations:N) that are no arguments.

argv: SOURCE_DIR."""

import importlib.util
import json
import os
import sys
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


if __name__ == "__main__":
    spec = importlib.util.spec_from_file_location("table", os.path.join(sys.argv.pop(1), "bench", "table.py"))
    TABLE = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(TABLE)
    unittest.main()
