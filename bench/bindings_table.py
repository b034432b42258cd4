"""The table of scripts/bench-bindings.sh, and the rows of korva-clib-bench's JSON.

    python3 bench/bindings_table.py clib-json FILE     the benchmark's runs as result lines
    python3 bench/bindings_table.py table RESULTS      the side-by-side table

A result line is tab-separated: side (before or after), round, binding, case,
ns per call or element, and a digest of the answers ("-" when the program
gives none). Per case the table shows the median over the rounds of each side,
after/before of those medians, the range of the rounds' own ratios (each round
times both sides back to back, so its ratio sees one machine load), and
whether the answers were the same bits. A case is called slower (or faster)
only when every round's ratio is above 1.05 (or below 0.95); otherwise its
difference is within the noise of this run.
"""
import collections
import json
import statistics
import sys

BINDINGS = {
    "python": "Python, ns per element",
    "c": "libkorva, ns per call (bindings_c_bench)",
    "clib": "libkorva, ns per state (korva-clib-bench)",
    "wasm": "WebAssembly, ns per call",
}
MARGIN = 0.05


def clib_rows(path):
    """korva-clib-bench's runs, T from (T, p) and (p, h), as case and ns per state: of repetitions the fastest."""
    with open(path, encoding="utf-8") as file:
        runs = json.load(file)["benchmarks"]
    fastest = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
            continue
        parts = dict(part.split(":", 1) for part in run["run_name"].split("/")[1:] if ":" in part)
        pair = run.get("label") or parts.get("pair", "?")
        kind = run["run_name"].split("/")[0]
        if kind == "oneAtATime":
            case = f"korva_property T, {pair}, one call at a time"
        elif kind == "asArray":
            threads = parts.get("threads", "?")
            case = f"korva_property_array T, {pair}, {threads} thread{'s' if threads != '1' else ''}"
        else:
            case = f"{run['run_name']} {pair}"
        fastest[case] = min(fastest.get(case, float("inf")), 1e9 / run["items_per_second"])
    for case, ns in fastest.items():
        print(f"{case}\t{ns:.1f}\t-")


def table(path):
    times = collections.defaultdict(lambda: collections.defaultdict(dict))
    digests = collections.defaultdict(lambda: collections.defaultdict(set))
    order = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            side, round_number, binding, case, ns, digest = line.rstrip("\n").split("\t")
            key = (binding, case)
            if key not in order:
                order.append(key)
            times[key][side][int(round_number)] = float(ns)
            if digest != "-":
                digests[key][side].add(digest)
    print("| binding | case | before | after | after/before | rounds' ratios | verdict | answers |")
    print("|---|---|---:|---:|---:|---:|---|---|")
    slower = []
    differ = []
    for key in order:
        binding, case = key
        before, after = times[key]["before"], times[key]["after"]
        cells = [BINDINGS.get(binding, binding), case]
        if not before or not after:
            cells += [f"{statistics.median(before.values()):.0f}" if before else "-",
                      f"{statistics.median(after.values()):.0f}" if after else "-",
                      "-", "-", f"only {'before' if before else 'after'}", ""]
            print("| " + " | ".join(cells) + " |")
            continue
        ratio = statistics.median(after.values()) / statistics.median(before.values())
        rounds = [after[r] / before[r] for r in sorted(before.keys() & after.keys())]
        if all(r > 1 + MARGIN for r in rounds):
            verdict = "slower"
            slower.append(f"{case} ({ratio:.2f})")
        elif all(r < 1 - MARGIN for r in rounds):
            verdict = "faster"
        else:
            verdict = "within noise"
        answers = ""
        if digests[key]["before"] or digests[key]["after"]:
            answers = "same" if digests[key]["before"] == digests[key]["after"] else "DIFFER"
            if answers == "DIFFER":
                differ.append(case)
        cells += [f"{statistics.median(before.values()):.0f}", f"{statistics.median(after.values()):.0f}",
                  f"{ratio:.2f}", f"{min(rounds):.2f}-{max(rounds):.2f}", verdict, answers]
        print("| " + " | ".join(cells) + " |")
    print()
    print(f"slower than noise: {', '.join(slower) if slower else 'none'}")
    if differ:
        print(f"answers differ between the trees: {', '.join(differ)}")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("clib-json", "table"):
        sys.exit("usage: bindings_table.py clib-json FILE | table RESULTS")
    if sys.argv[1] == "clib-json":
        clib_rows(sys.argv[2])
    else:
        table(sys.argv[2])


if __name__ == "__main__":
    main()
