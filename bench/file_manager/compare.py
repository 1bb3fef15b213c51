#!/usr/bin/env python3
"""Runs the file-manager benchmark once and prints each command's time
beside its peer's, as a ratio (below 1.0: the command is faster).

usage: compare.py PATH/TO/kelmo_file_manager_bench [benchmark options...]
"""
import json
import subprocess
import sys

PAIRS = [
    ("fm_list_100000", "find_maxdepth_1_100000"),
    ("fm_list_100000_as_text", "find_maxdepth_1_100000"),
    ("fm_search_300000", "find_iname_300000"),
    ("fm_search_all_93000", "find_93000"),
    ("fm_search_all_93000_as_text", "find_93000"),
    ("fm_props_400000", "du_apparent_size_400000"),
    ("fm_copy_1gib_file", "cp_r_1gib_file"),
    ("fm_copy_20000_files", "cp_r_20000_files"),
]


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    run = subprocess.run(
        # Repetitions of all benchmarks interleaved at random, so that a
        # command and its peer meet the same state of the machine.
        [sys.argv[1], "--benchmark_format=json", "--benchmark_report_aggregates_only=true",
         "--benchmark_enable_random_interleaving=true", *sys.argv[2:]],
        check=True, capture_output=True, text=True)
    medians = {}
    for row in json.loads(run.stdout)["benchmarks"]:
        if row.get("aggregate_name") == "median":
            medians[row["run_name"].split("/")[0]] = row["real_time"]
    print(f"{'command':<28}{'ms':>10}  {'peer':<26}{'ms':>10}  ratio")
    for ours, peer in PAIRS:
        if ours in medians and peer in medians:
            ratio = medians[ours] / medians[peer]
            print(f"{ours:<28}{medians[ours]:>10.1f}  {peer:<26}{medians[peer]:>10.1f}  {ratio:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
