#!/usr/bin/env python3
"""The comparer every cross-host test relies on (tests/compare_answers.py)
must fail where an answer differs, by one bit, in kind or in its reason, and
pass where it does not. Run: python3 tests/compare_answers_test.py"""
import json
import math
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest

COMPARER = pathlib.Path(__file__).resolve().parent / "compare_answers.py"
CALLS = ['HOf("PH", 10, 250, 1)', 'CpOf("ZZ", 10, 250, 1)', 'DerivativeOf("PH", 10, 250, "DPH", 1)']
NATIVE = ["call,result", '"HOf(""PH"", 10, 250, 1)",250.5', '"CpOf(""ZZ"", 10, 250, 1)",#VALUE!',
          '"DerivativeOf(""PH"", 10, 250, ""DPH"", 1)",0']
REASON = "unknown input pair 'ZZ'"


def bits(x):
    return struct.pack(">d", x).hex()


def csv_of(values):
    return ["call,result"] + [f'"{c.replace(chr(34), chr(34) * 2)}",{v}' for c, v in zip(CALLS, values)]


class CompareAnswers(unittest.TestCase):
    def run_comparer(self, answers, *options, name="answers.txt", reasons=True):
        with tempfile.TemporaryDirectory() as folder:
            folder = pathlib.Path(folder)
            (folder / "native.csv").write_text("\n".join(NATIVE) + "\n")
            (folder / "calls.jsonl").write_text("".join(
                json.dumps({"where": f"calls.txt:{k + 3}", "call": c}) + "\n" for k, c in enumerate(CALLS)))
            (folder / "reasons.txt").write_text(f"korva-host: other/calls.txt:4: {CALLS[1]}: #VALUE!: {REASON}\n")
            (folder / name).write_text("\n".join(answers) + "\n")
            given = ["--calls", str(folder / "calls.jsonl"), "--reasons", str(folder / "reasons.txt")] if reasons else []
            run = subprocess.run([sys.executable, str(COMPARER), *options, *given, str(folder / "native.csv"),
                                  str(folder / name)], capture_output=True, text=True, check=False)
            return run.returncode, run.stdout + run.stderr

    def test_each_difference_fails_and_each_match_passes(self):
        one_ulp = bits(math.nextafter(250.5, math.inf))
        cases = [
            ("the same bits, error value and reason", [bits(250.5), f"#VALUE!\t{REASON}", bits(0.0)], (), 0),
            ("one bit off", [one_ulp, "#VALUE!", bits(0.0)], (), 1),
            ("one bit off, within a tolerance", [one_ulp, "#VALUE!", bits(0.0)], ("--tolerance", "1e-12"), 0),
            ("-0 for +0", [bits(250.5), "#VALUE!", bits(-0.0)], (), 1),
            ("a number for an error value", [bits(250.5), bits(math.nan), bits(0.0)], (), 1),
            ("another error value", [bits(250.5), "#NUM!", bits(0.0)], (), 1),
            ("another reason", [bits(250.5), "#VALUE!\tunknown pair", bits(0.0)], (), 1),
            ("a call left out", [bits(250.5), "#VALUE!"], (), 1),
        ]
        for what, answers, options, expected in cases:
            with self.subTest(what):
                code, said = self.run_comparer(answers, *options)
                self.assertEqual(code, expected, said)

    def test_outcome_codes_stand_for_their_error_values(self):
        nan = bits(math.nan)
        # 0 is ok and 7 an unknown input pair (#VALUE!), in every host's codes.
        self.assertEqual(self.run_comparer([f"{bits(250.5)} 0", f"{nan} 7", f"{bits(0.0)} 0"])[0], 0)
        self.assertEqual(self.run_comparer([f"{bits(250.5)} 0", f"{bits(1.0)} 7", f"{bits(0.0)} 0"])[0], 1,
                         "an outcome without a number comes with NaN")
        self.assertEqual(self.run_comparer([f"{bits(250.5)} 7", f"{nan} 7", f"{bits(0.0)} 0"])[0], 1)

    def test_a_list_of_derivatives_answers_those_calls_alone(self):
        apart = "--derivatives-apart"
        self.assertEqual(self.run_comparer([bits(0.0)], apart, name="c-derivatives.txt")[0], 0)
        self.assertEqual(self.run_comparer([bits(250.5), "#VALUE!"], apart, name="c-single.txt")[0], 0)
        self.assertEqual(self.run_comparer([bits(250.5)], apart, name="c-derivatives.txt")[0], 1)
        self.assertEqual(self.run_comparer([bits(0.0)], name="c-derivatives.txt")[0], 1, "only when asked")

    def test_another_build_s_csv_compares_cell_by_cell(self):
        code, said = self.run_comparer(csv_of(["250.5", "#VALUE!", "0"]), reasons=False)
        self.assertEqual(code, 0, said)
        self.assertEqual(self.run_comparer(csv_of(["250.50000000000006", "#VALUE!", "0"]), reasons=False)[0], 1)
        self.assertEqual(self.run_comparer(csv_of(["250.5", "#VALUE!"]), reasons=False)[0], 1, "a call left out")

    def test_json_lists_every_difference(self):
        code, said = self.run_comparer([bits(250.5), "#VALUE!\tunknown pair", bits(0.002)], "--json")
        self.assertEqual(code, 1)
        verdict = json.loads(said)
        self.assertEqual([d["call"] for d in verdict["differ"]], [CALLS[1], CALLS[2]])
        self.assertEqual(verdict["differ"][0]["native"], REASON)
        self.assertEqual(verdict["identical"], 2)


if __name__ == "__main__":
    unittest.main()
