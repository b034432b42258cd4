#!/usr/bin/python3
"""Calc computes our functions with the spreadsheet add-in's numbers.

Installs the extension into a throw-away profile and shared cache, loads a
generated flat spreadsheet whose cells call every function of the registration
table over a grid of states in every unit code (in-window and far outside),
recalculates it in headless LibreOffice and compares each cell, as a double,
with what the add-in's worksheet function answers for the same call. Then the
same for the property functions (every property from every input pair of a
few states, in several unit systems, and the calls they must refuse), whose
cells must also show the right error for each outcome without a number. Then
checks the function list Calc shows, the add-in's own name queries, a few
published check values, and that the sample workbook computes.

Every LibreOffice process started here is ended by its own process id.
Run with /usr/bin/python3 (the interpreter the UNO bridge is built for).
"""

import argparse
import importlib
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import xml.sax.saxutils
import zipfile

import uno  # pylint: disable=import-error
from com.sun.star.beans import PropertyValue  # pylint: disable=import-error
from com.sun.star.connection import NoConnectException  # pylint: disable=import-error

PROFILE_FIRST_START = 81  # soffice.bin's exit code after it created a profile: start it again
NOT_FINITE_ERROR = 503  # Calc's "invalid floating point operation", shown as #NUM!
DEADLINE_SECONDS = 240  # the whole test; a hung office is ended before ctest's own timeout

# Inputs, each used with every unit code: in every unit system some fall in
# the functions' windows and some far outside them (below absolute zero,
# below the triple point, above the critical point, negative or zero volumes
# and pressures, enthalpies and entropies beyond the solvers' limits).
UNIT_CODES = [0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 1000]
TEMPERATURES = [-500.0, -459.67, -273.15, -200.0, -120.0, -40.0, 0.0, 25.0, 77.0, 100.0,
                150.0, 165.0, 168.66, 200.0, 250.0, 300.0, 441.81, 500.0, 800.0, 2000.0]
FEW_TEMPERATURES = [-300.0, -100.0, 0.0, 25.0, 60.0, 150.0, 300.0, 441.81, 700.0]
PRESSURES = [-50.0, 0.0, 1e-9, 0.001, 0.1, 0.5, 1.0, 5.0, 14.696, 18.69, 50.0, 100.0,
             271.0755317613, 1000.0, 1869.0, 5000.0, 1e7]
FEW_PRESSURES = [-20.0, 0.0, 0.01, 1.0, 10.0, 14.696, 100.0, 1869.0, 1e6]
VOLUMES = [-0.01, 0.0, 1e-5, 0.0006, 0.0016479752001090143, 0.01, 0.1, 1.0, 20.0, 1e9]
ENTHALPIES = [-100.0, -1.0, 0.0, 40.0, 86.0, 150.0, 200.0, 250.0, 251.0, 400.0, 1e5]
ENTROPIES = [-1.0, 0.0, 0.2, 0.24, 0.8, 1.0, 1.5, 2.0, 5.0, 5.5, 100.0]

ONE_STATE_INPUTS = {"Ts": TEMPERATURES, "Ps": PRESSURES}
TWO_STATE_INPUTS = {"T": FEW_TEMPERATURES, "V": VOLUMES, "P": FEW_PRESSURES,
                    "H": ENTHALPIES, "S": ENTROPIES}

# The property functions: states given by their TP or TX pair in K and kPa,
# whose seven inputs the reference program gives in each unit system. Every
# property from every input pair the state has, in the pair's order in
# capitals and in the reverse order in lower case.
PROPERTY_STATES = [
    ("TP", 300.0, 5000.0),   # compressed liquid
    ("TP", 400.0, 500.0),    # superheated vapour
    ("TX", 350.0, 0.4),      # two-phase
    ("TX", 300.0, 0.0),      # saturated liquid
    ("TX", 400.0, 1.0),      # saturated vapour
    ("TP", 600.0, 20000.0),  # supercritical, beyond the published range: extrapolated
]
# °F/psia/Btu, °F/psig/Btu, K/MPa/kJ, °C/kgf/cm²/kcal, and a code outside the table (refused).
PROPERTY_UNIT_CODES = [0, 2, 3, 6, 1000]
# Codes and names to accept or refuse, and states without the number asked
# for: together with the grid, every outcome at least once.
PROPERTY_EDGE_CALLS = [
    ("CpOf", 7, ("Ph", 5000.0, 250.0)),
    ("CpOf", 7, (" hp ", 250.0, 5000.0)),              # spaces around the code
    ("CpOf", -1, ("TP", 300.0, 5000.0)),               # unit codes outside the table are refused
    ("CpOf", 7, ("TQ", 300.0, 5000.0)),                # no such input
    ("CpOf", 7, ("TT", 300.0, 300.0)),                 # one input twice
    ("CpOf", 7, ("DV", 1000.0, 0.001)),                # two inputs that are not a pair of the list
    ("CpOf", 7, ("TPX", 300.0, 5000.0)),
    ("CpOf", 7, ("T P", 300.0, 5000.0)),
    ("CpOf", 7, ("", 300.0, 5000.0)),
    ("CpOf", 7, ("\uff34P", 300.0, 5000.0)),           # a full-width T
    ("CpOf", 7, (12.0, 300.0, 5000.0)),                # a number for the code
    ("TOf", 7, ("TP", 100.0, 5000.0)),                 # below 165 K
    ("POf", 7, ("TP", 300.0, 60000.0)),                # above 50 MPa
    ("HOf", 7, ("TX", 300.0, 1.5)),                    # x above 1
    ("TOf", 0, ("TP", 80.0, 1.7e308)),                 # 1.7e308 psia overflows in kPa
    ("POf", 7, ("TD", 441.81000250263605, 606.8054730475)),  # in the equation's own dome just above Tc
    ("CpOf", 7, ("TX", 350.0, 0.4)),                   # heat capacity of a mixture
    ("XOf", 7, ("TP", 300.0, 5000.0)),                 # quality of a liquid
    ("SigmaOf", 7, ("TP", 600.0, 20000.0)),            # surface tension above Tc
    ("PropertyOf", 7, (" cp ", " p ", 5000.0, "h", 250.0)),
    ("PropertyOf", 7, ("Cq", "T", 300.0, "P", 5000.0)),
    ("PropertyOf", 7, ("CpOf", "T", 300.0, "P", 5000.0)),
    ("PropertyOf", 7, ("", "T", 300.0, "P", 5000.0)),
    ("PropertyOf", 7, ("Cp", "T", 300.0, "T", 300.0)),
    ("PropertyOf", 7, ("Cp", "TP", 300.0, "P", 5000.0)),
    ("PropertyOf", 7, ("Cp", "Q", 300.0, "P", 5000.0)),
    ("PropertyOf", 7, ("Cp", "", 300.0, "P", 5000.0)),
    ("PropertyOf", 1, ("Mu", "X", 0.4, "T", 76.85)),   # viscosity of a mixture
    ("PropertyOf", 0, ("T", "P", 1.7e308, "T", 80.0)),
    ("DerivativeOf", 7, ("PH", 5000.0, 250.0, "DPH")),  # a finite-volume model's (p, h) derivatives of rho
    ("DerivativeOf", 1, ("hp", 250.0, 50.0, "dhp")),
    ("DerivativeOf", 0, ("TP", 80.0, 145.0, "TPS")),
    ("DerivativeOf", 7, ("TX", 350.0, 0.4, "DPH")),     # the mixture's, along the saturation line
    ("DerivativeOf", 7, ("PX", 1000.0, 0.0, "DPX")),    # the saturated liquid's along the line
    ("DerivativeOf", 7, ("TX", 350.0, 0.4, "HTP")),     # cp of a mixture: none
    ("DerivativeOf", 7, ("TP", 300.0, 5000.0, "DQH")),  # no such letter
]
# What a property function's cell shows for each outcome: its number (None)
# or Calc's error code.
VALUE_ERROR = 519  # shown as #VALUE!
PROPERTY_CELLS = {"ok": None, "extrapolated": None,
                  "unknownProperty": VALUE_ERROR, "unknownInputPair": VALUE_ERROR, "notFinite": VALUE_ERROR,
                  "unknownUnitSystem": VALUE_ERROR, "outsideRange": NOT_FINITE_ERROR, "noSolution": NOT_FINITE_ERROR,
                  "notDefined": NOT_FINITE_ERROR}
ERROR_TEXTS = {VALUE_ERROR: "#VALUE!", NOT_FINITE_ERROR: "#NUM!"}

# Published check values (the functions' limits and the reference state),
# typed as Calc formulas: a method wired to the wrong worksheet function in
# both the component and the reference program would pass the comparison
# with the reference program, but not these. The property functions' come
# from published values of the equation of state: Z at 300 K and
# 1e-6 mol/dm3 (3.160444e-4 kg/m3) and p = Z rho R T from it, and the
# reference state, whose saturated vapour has h 301.5816 kJ/kg.
DILUTE_Z = 0.999998
CHECK_VALUES = [
    ("Psat", [200.0], 1, 18.69, 1e-12),
    ("Psat", [150.0], 7, 0.000231453352054, 1e-12),
    ("Tsat", [0.0], 7, 165.0, 1e-12),
    ("Tsat", [20.0], 1, 168.66, 1e-12),
    ("Vf", [500.0], 7, 0.0016479752001090143, 1e-12),
    ("Hf", [0.0], 1, 200.0, 5e-4),
    ("Sf", [0.0], 1, 1.0, 5e-4),
    ("TofPH", [100.0, -1.0], 7, 165.0, 1e-12),
    ("TofPH", [100.0, -1.0], 1, -108.15, 1e-12),
    ("ZOf", ["TD", 300.0, 3.160444e-4], 7, DILUTE_Z, 1e-6),
    ("POf", ["dt", 3.160444e-4, 300.0], 7, DILUTE_Z * 1e-6 * 8.3144621 * 300.0, 1e-6),
    ("PropertyOf", ["H", "T", 0.0, "X", 0.0], 1, 200.0, 1e-5),
    ("PropertyOf", ["s", "x", 0.0, "t", 0.0], 1, 1.0, 1e-5),
    ("HOf", ["XT", 1.0, 273.15], 7, 301.5816, 1e-5),
]


def fail(message):
    print("calc end-to-end: FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def progress(message):
    print("calc end-to-end: " + message, flush=True)


def column_name(index):
    name = ""
    index += 1
    while index > 0:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


class Office:
    """One throw-away LibreOffice installation: profile, shared cache, processes."""

    def __init__(self, program_dir, work_dir):
        self.program_dir = program_dir
        self.work_dir = work_dir
        self.env_args = [
            "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(work_dir, "profile")),
            "-env:UNO_SHARED_PACKAGES_CACHE=" + uno.systemPathToFileUrl(os.path.join(work_dir, "cache")),
        ]
        self.env = dict(os.environ, SAL_ENABLE_FILE_LOCKING="1", SAL_USE_VCLPLUGIN="svp")
        self.process = None
        self.pipe = f"korva-calc-test-{os.getpid()}"
        self.log = open(os.path.join(work_dir, "office.log"), "ab")  # pylint: disable=consider-using-with

    def _run(self, command, what, timeout):
        """Runs one office program to its end; ends it by its id if it hangs."""
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, cwd=self.work_dir)
        try:
            output, _ = process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.communicate()
            fail(f"{what} did not finish in {timeout} s (process {process.pid} killed)")
        return process.returncode, output.decode(errors="replace")

    def soffice_args(self):
        return [os.path.join(self.program_dir, "soffice.bin"), "--headless", "--invisible",
                "--norestore", "--nologo", "--nodefault", "--nolockcheck"] + self.env_args

    def create_profile(self):
        # A profile must exist before the extension goes in, or the first real
        # start drops the extension; a profile's first start ends with code 81.
        for _ in range(3):
            code, output = self._run(self.soffice_args() + ["--terminate_after_init"],
                                     "creating the profile", 60)
            if code == 0:
                return
            if code != PROFILE_FIRST_START:
                fail(f"soffice.bin --terminate_after_init exited with {code}:\n{output}")
        fail("soffice.bin kept asking to be restarted while creating the profile")

    def install(self, oxt):
        code, output = self._run([os.path.join(self.program_dir, "unopkg"), "add", "--shared",
                                  "--suppress-license", os.path.abspath(oxt)] + self.env_args,
                                 "unopkg add", 120)
        if code != 0:
            fail(f"unopkg add {oxt} exited with {code}:\n{output}")
        code, output = self._run([os.path.join(self.program_dir, "unopkg"), "list", "--shared"]
                                 + self.env_args, "unopkg list", 60)
        if "org.korva.calc" not in output or "is registered: yes" not in output.lower():
            fail(f"the extension is not registered after unopkg add:\n{output}")
        # Its own entry (up to the next extension's, if any) says what it is.
        entry = output[output.index("Identifier: org.korva.calc"):].split("\nIdentifier:")[0]
        if not re.search(r"Description: \S", entry):
            fail(f"unopkg list shows no description of the extension:\n{entry}")

    def start(self):
        """Starts the office listening on a pipe of its own and connects to it."""
        pipe = self.pipe
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        # The first start after an extension went in ends with code 81 once.
        for _ in range(3):
            self.process = subprocess.Popen(
                self.soffice_args() + [f"--accept=pipe,name={pipe};urp;StarOffice.ComponentContext"],
                env=self.env, stdout=self.log, stderr=subprocess.STDOUT, cwd=self.work_dir)
            deadline = time.monotonic() + 60
            while self.process.poll() is None:
                try:
                    return resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                except NoConnectException:
                    if time.monotonic() > deadline:
                        fail("soffice.bin did not accept a connection within 60 s")
                    time.sleep(0.2)
            if self.process.returncode != PROFILE_FIRST_START:
                fail(f"soffice.bin exited with {self.process.returncode} before accepting a connection")
        fail("soffice.bin kept asking to be restarted")

    def stop(self, desktop=None):
        if self.process is not None and self.process.poll() is None:
            if desktop is not None:
                try:
                    desktop.terminate()
                except Exception:  # pylint: disable=broad-except
                    pass  # the bridge goes down with the office; the wait below decides
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        # The office leaves its named pipe behind in /tmp.
        leftover = f"/tmp/OSL_PIPE_{os.getuid()}_{self.pipe}"
        if os.path.exists(leftover):
            os.remove(leftover)


def learn_types(oxt, work_dir):
    """Teaches this process the extension's types, so the bridge can hand us the add-in itself."""
    with zipfile.ZipFile(oxt) as package:
        libraries = [n for n in package.namelist() if n.endswith(".rdb")]
        if len(libraries) != 1:
            fail(f"{oxt} holds {len(libraries)} type libraries, expected one")
        path = package.extract(libraries[0], os.path.join(work_dir, "types"))
    local = uno.getComponentContext()
    manager = local.getValueByName("/singletons/com.sun.star.reflection.theTypeDescriptionManager")
    manager.insert(uno.systemPathToFileUrl(path))


def load(desktop, path):
    hidden = PropertyValue()
    hidden.Name = "Hidden"
    hidden.Value = True
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath(path)),
                                            "_blank", 0, (hidden,))
    if document is None:
        fail(f"LibreOffice could not load {path}")
    return document


def build_calls(table):
    """Every function of the table over its inputs, in every unit code."""
    calls = []
    for function in table["functions"]:
        names = [argument["name"] for argument in function["arguments"]]
        if names[-1] != "units":
            fail(f"{function['name']}: the last argument is {names[-1]}, not units")
        states = names[:-1]
        if len(states) == 1:
            grids = [(x,) for x in ONE_STATE_INPUTS[states[0]]]
        else:
            grids = [(x, y) for x in TWO_STATE_INPUTS[states[0]] for y in TWO_STATE_INPUTS[states[1]]]
        for units in UNIT_CODES:
            for state in grids:
                calls.append((function["name"], units, state))
    return calls


def text_cell(text):
    # A text paragraph would collapse its spaces; each is written as a space element.
    paragraph = xml.sax.saxutils.escape(text).replace(" ", "<text:s/>")
    return f'<table:table-cell office:value-type="string"><text:p>{paragraph}</text:p></table:table-cell>'


def result_column(calls):
    """The column of the cells that call the add-in: after the name, the units and the longest argument list."""
    return 2 + max(len(state) for _, _, state in calls)


def write_fods(path, service, calls):
    """A flat spreadsheet: name, units, the arguments, then the cell that calls the add-in."""
    rows = []
    width = result_column(calls)
    for row, (name, units, state) in enumerate(calls, start=1):
        cells = [text_cell(name)]
        for value in (float(units),) + state:
            cells.append(text_cell(value) if isinstance(value, str) else
                         f'<table:table-cell office:value-type="float" office:value="{value!r}"/>')
        cells += ["<table:table-cell/>"] * (width - 2 - len(state))
        arguments = ";".join(f"[.{column_name(2 + i)}{row}]" for i in range(len(state)))
        formula = f"of:={service.upper()}.{name.upper()}({arguments};[.B{row}])"
        cells.append(f'<table:table-cell table:formula={xml.sax.saxutils.quoteattr(formula)}/>')
        rows.append("<table:table-row>" + "".join(cells) + "</table:table-row>")
    with open(path, "w", encoding="utf-8") as out:
        out.write(
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"'
            ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"'
            ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
            ' xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2"'
            ' office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
            '<office:body><office:spreadsheet><table:table table:name="calls">\n')
        out.write("\n".join(rows))
        out.write("\n</table:table></office:spreadsheet></office:body></office:document>\n")


def reference_values(reference, calls):
    """The add-in's answers for the given calls, read back as doubles."""
    lines = "".join(f"{name} {units} " + " ".join(repr(x) for x in state) + "\n"
                    for name, units, state in calls)
    result = subprocess.run([reference, "calls"], input=lines, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        fail(f"{reference} calls failed:\n{result.stderr}")
    values = [float(line) for line in result.stdout.split()]
    if len(values) != len(calls):
        fail(f"{reference} answered {len(values)} of {len(calls)} calls")
    return values


def same_double(a, b):
    return a == b and math.copysign(1.0, a) == math.copysign(1.0, b)


def error_cells(sheet, area):
    """Addresses (column, row) of the formula cells in the area whose result is an error."""
    from com.sun.star.sheet.FormulaResult import ERROR  # pylint: disable=import-error,import-outside-toplevel
    found = set()
    ranges = sheet.getCellRangeByName(area).queryFormulaCells(ERROR)
    for address in ranges.getRangeAddresses():
        for row in range(address.StartRow, address.EndRow + 1):
            for column in range(address.StartColumn, address.EndColumn + 1):
                found.add((column, row))
    return found


def fail_on_error_cells(sheet, area, what):
    """Fails when a formula cell of the area shows an error, naming the first."""
    errors = error_cells(sheet, area)
    if errors:
        column, row = sorted(errors)[0]
        fail(f"{what} has {len(errors)} error cells, e.g. {column_name(column)}{row + 1}")


def describe(name, units, state):
    return f"{name}(" + ", ".join(repr(x) if isinstance(x, str) else f"{x:.17g}" for x in state) + f", {units})"


def check_calls(document, reference, calls):
    """Every result cell equals the add-in's number, or is an error where that number is not finite."""
    sheet = document.Sheets.getByIndex(0)
    area = f"A1:{column_name(result_column(calls))}{len(calls)}"
    data = sheet.getCellRangeByName(area).getDataArray()
    errors = error_cells(sheet, area)
    # The inputs as Calc holds them: the add-in is asked exactly what Calc asked.
    asked = []
    for row, (name, _, state) in enumerate(calls):
        line = data[row]
        if line[0] != name:
            fail(f"row {row + 1} holds {line[0]!r}, expected {name!r}")
        asked.append((name, int(line[1]), tuple(float(v) for v in line[2:2 + len(state)])))
    misread = sum(1 for a, c in zip(asked, calls) if a[2] != c[2])
    if misread:
        progress(f"note: Calc read {misread} input cells differently from their written decimal; "
                 "the add-in is asked the values Calc read")
    expected = reference_values(reference, asked)
    mismatches = []
    error_codes = {}
    for row, ((name, units, state), want) in enumerate(zip(asked, expected)):
        is_error = (4, row) in errors
        if math.isfinite(want):
            got = data[row][4]
            if is_error or not isinstance(got, float) or not same_double(got, want):
                shown = "an error" if is_error else (f"{got:.17g}" if isinstance(got, float) else repr(got))
                mismatches.append(f"row {row + 1}: {describe(name, units, state)}: Calc {shown}, add-in {want:.17g}")
        else:
            # Calc holds no non-finite numbers: a NaN or infinity answered by
            # the add-in must show as #NUM! in the cell, never as some number.
            code = sheet.getCellByPosition(4, row).getError() if is_error else 0
            if code != NOT_FINITE_ERROR:
                shown = f"error {code}" if is_error else f"the number {data[row][4]!r}"
                mismatches.append(f"row {row + 1}: {describe(name, units, state)}: add-in {want!r}, "
                                  f"Calc shows {shown} instead of error {NOT_FINITE_ERROR} (#NUM!)")
            error_codes.setdefault(repr(want), []).append(describe(name, units, state))
    if mismatches:
        fail(f"{len(mismatches)} of {len(calls)} cells differ from the add-in:\n" + "\n".join(mismatches[:40]))
    finite = sum(1 for v in expected if math.isfinite(v))
    progress(f"{len(calls)} cells equal the add-in's answers: {finite} numbers, "
             f"{len(calls) - finite} non-finite answers shown as #NUM!")
    for value, where in sorted(error_codes.items()):
        progress(f"  add-in {value} in {len(where)} cells, e.g. {where[0]}")
    return expected


def state_inputs(reference, letters):
    """The inputs of each PROPERTY_STATES state in each PROPERTY_UNIT_CODES system: {(units, index): {letter: x}}.
    A code outside the table has no units of its own: its calls take 7's inputs, and must be refused."""
    keys = [(units, index) for units in PROPERTY_UNIT_CODES for index in range(len(PROPERTY_STATES))]
    lines = "".join(f"{units if 0 <= units < 8 else 7} {pair} {a!r} {b!r}\n" for units, index in keys
                    for pair, a, b in [PROPERTY_STATES[index]])
    result = subprocess.run([reference, "inputs"], input=lines, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        fail(f"{reference} inputs failed:\n{result.stderr}")
    rows = [[float(x) for x in line.split()] for line in result.stdout.splitlines()]
    if len(rows) != len(keys) or any(len(row) != len(letters) for row in rows):
        fail(f"{reference} inputs answered {len(rows)} of {len(keys)} states, expected {len(letters)} inputs each")
    return {key: dict(zip(letters, row)) for key, row in zip(keys, rows)}


def build_property_calls(table, reference):
    """Every property from every input pair of the states, both orders; PropertyOf once per property and
    state, the pair, order and case of the names turning; then the edge calls."""
    functions = [f for f in table["properties"] if "property" in f]
    general = [f for f in table["properties"] if "property" not in f and not f.get("derivative")]
    if len(general) != 1:
        fail(f"the table lists {len(general)} property functions without a property, expected PropertyOf alone")
    inputs = state_inputs(reference, table["inputs"])
    calls = []
    for (units, index), values in sorted(inputs.items()):
        for pair in table["pairs"]:
            for code in (pair, pair[::-1].lower()):
                a, b = (values[letter] for letter in code.upper())
                if not math.isnan(a) and not math.isnan(b):
                    calls += [(f["name"], units, (code, a, b)) for f in functions]
    pairs = table["pairs"]
    for index in range(len(PROPERTY_STATES)):
        units = PROPERTY_UNIT_CODES[index % len(PROPERTY_UNIT_CODES)]
        values = inputs[(units, index)]
        usable = [p for p in pairs if not any(math.isnan(values[letter]) for letter in p)]
        for k, function in enumerate(functions):
            pair = usable[(k + index) % len(usable)]
            first, second = (pair[1], pair[0]) if k % 2 else (pair[0], pair[1])
            case = [str, str.lower, str.upper][k % 3]
            calls.append((general[0]["name"], units, (case(function["property"]), case(first), values[first],
                                                     case(second), values[second])))
    return calls + PROPERTY_EDGE_CALLS


def property_reference(reference, calls):
    """What propertyOf / propertyByName answer for the calls: (value, outcome name) each."""
    for call in calls:
        if any(isinstance(x, str) and ("\t" in x or "\n" in x) for x in call[2]):
            fail(f"{describe(*call)} holds a tab or a line break, which the reference program's lines cannot carry")
    lines = "".join("\t".join([name, str(units)] + [x if isinstance(x, str) else repr(x) for x in state]) + "\n"
                    for name, units, state in calls)
    result = subprocess.run([reference, "property-calls"], input=lines, capture_output=True, text=True,
                            check=False)
    if result.returncode != 0:
        fail(f"{reference} property-calls failed:\n{result.stderr}")
    answers = [(float(value), outcome) for value, outcome in (line.split() for line in result.stdout.splitlines())]
    if len(answers) != len(calls):
        fail(f"{reference} answered {len(answers)} of {len(calls)} property calls")
    return answers


def asked_calls(sheet, data, calls):
    """The arguments as Calc holds them; a number where a text is due is asked
    as the text Calc shows for it, which is what Calc hands the add-in."""
    asked = []
    for row, (name, units, state) in enumerate(calls):
        line = data[row]
        if line[0] != name:
            fail(f"row {row + 1} holds {line[0]!r}, expected {name!r}")
        held = []
        for column, wanted in enumerate(state, start=2):
            value = line[column]
            if isinstance(wanted, str) and not isinstance(value, str):
                value = sheet.getCellByPosition(column, row).getString()
            held.append(value if isinstance(wanted, str) else float(value))
        asked.append((name, int(line[1]), tuple(held)))
    return asked


def build_reason_calls(table, property_calls):
    """ReasonOf beside every PropertyOf call: the same arguments."""
    general = next(f["name"] for f in table["properties"] if "property" not in f)
    reason = table["reasons"][0]["name"]
    return [(reason, units, state) for name, units, state in property_calls if name == general]


def check_reason_calls(document, reference, calls):
    """Every ReasonOf cell holds the companion's text for its arguments: empty beside a plain number, the
    reason beside an error value; never an error itself."""
    sheet = document.Sheets.getByIndex(0)
    width = result_column(calls)
    area = f"A1:{column_name(width)}{len(calls)}"
    fail_on_error_cells(sheet, area, "the ReasonOf sheet")
    asked = asked_calls(sheet, sheet.getCellRangeByName(area).getDataArray(), calls)
    lines = "".join("\t".join([name, str(units)] + [x if isinstance(x, str) else repr(x) for x in state]) + "\n"
                    for name, units, state in asked)
    result = subprocess.run([reference, "reasons"], input=lines, capture_output=True, text=True, encoding="utf-8",
                            check=False)
    if result.returncode != 0:
        fail(f"{reference} reasons failed:\n{result.stderr}")
    wanted = result.stdout.split("\n")[:-1]
    if len(wanted) != len(calls):
        fail(f"{reference} answered {len(wanted)} of {len(calls)} ReasonOf calls")
    mismatches = []
    for row, (call, want) in enumerate(zip(asked, wanted)):
        got = sheet.getCellByPosition(width, row).getString()
        if got != want:
            mismatches.append(f"row {row + 1}: {describe(*call)}: Calc {got!r}, the companion {want!r}")
    if mismatches:
        fail(f"{len(mismatches)} of {len(calls)} ReasonOf cells differ from the companion's text:\n"
             + "\n".join(mismatches[:40]))
    empty = sum(1 for w in wanted if w == "")
    if empty == 0 or empty == len(wanted):
        fail(f"{empty} of {len(wanted)} ReasonOf calls are empty: the calls must hold numbers and errors both")
    progress(f"{len(calls)} ReasonOf cells hold the companion's text: {empty} empty beside a number, "
             f"{len(calls) - empty} reasons")


def check_property_calls(document, reference, calls):
    """Every cell holds propertyOf's number, to the bit, or the error its outcome maps to."""
    sheet = document.Sheets.getByIndex(0)
    width = result_column(calls)
    area = f"A1:{column_name(width)}{len(calls)}"
    data = sheet.getCellRangeByName(area).getDataArray()
    errors = error_cells(sheet, area)
    asked = asked_calls(sheet, data, calls)
    mismatches = []
    seen = {}
    shown_texts = {}
    for row, ((name, units, state), (want, outcome)) in enumerate(zip(asked, property_reference(reference, asked))):
        if outcome not in PROPERTY_CELLS:
            fail(f"the reference answers the outcome {outcome!r}, which this test does not know; "
                 "add what Calc must show for it to PROPERTY_CELLS")
        seen.setdefault(outcome, []).append(describe(name, units, state))
        is_error = (width, row) in errors
        error = PROPERTY_CELLS[outcome]
        if error is None:
            got = data[row][width]
            if is_error or not isinstance(got, float) or not same_double(got, want):
                shown = "an error" if is_error else (f"{got:.17g}" if isinstance(got, float) else repr(got))
                mismatches.append(f"row {row + 1}: {describe(name, units, state)}: Calc {shown}, "
                                  f"propertyOf {want:.17g} ({outcome})")
            continue
        cell = sheet.getCellByPosition(width, row)
        code = cell.getError() if is_error else 0
        # What an error code shows is Calc's; its text is read once per outcome.
        if outcome not in shown_texts:
            shown_texts[outcome] = cell.getString()
        if code != error or shown_texts[outcome] != ERROR_TEXTS[error]:
            shown = f"error {code} ({cell.getString()})" if is_error else f"the number {data[row][width]!r}"
            mismatches.append(f"row {row + 1}: {describe(name, units, state)}: {outcome}, Calc shows {shown} "
                              f"instead of error {error} ({ERROR_TEXTS[error]})")
    if mismatches:
        fail(f"{len(mismatches)} of {len(calls)} property cells differ from propertyOf:\n"
             + "\n".join(mismatches[:40]))
    # No input is known to reach noSolution: the engine answers a state, or
    # outsideRange, everywhere up to and around the critical point.
    missing = sorted(set(PROPERTY_CELLS) - set(seen) - {"noSolution"})
    if missing:
        fail(f"no property call answers {', '.join(missing)}; add one to PROPERTY_EDGE_CALLS")
    progress(f"{len(calls)} property cells equal propertyOf's answers, the numbers to the bit:")
    for outcome, where in seen.items():
        error = PROPERTY_CELLS[outcome]
        shown = "the number" if error is None else f"{shown_texts[outcome]} (error {error})"
        progress(f"  {outcome} in {len(where)} cells, shown as {shown}, e.g. {where[0]}")


def check_function_list(context, table):
    """Calc's function list holds every table function with the table's texts."""
    descriptions = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.sheet.FunctionDescriptions", context)
    listed = {}
    for index in range(descriptions.getCount()):
        entry = {prop.Name: prop.Value for prop in descriptions.getByIndex(index)}
        listed[entry["Name"]] = entry
    problems = []
    functions = table["functions"] + table["properties"] + table["reasons"]
    for function in functions:
        name = function["name"].upper()
        entry = listed.get(name)
        if entry is None:
            problems.append(f"{name} is not in Calc's function list")
            continue
        if entry["Description"] != function["help"]:
            problems.append(f"{name}: description {entry['Description']!r}, table {function['help']!r}")
        shown = [(a.Name, a.Description) for a in entry["Arguments"]]
        wanted = [(a["name"], a["help"]) for a in function["arguments"]]
        if shown != wanted:
            problems.append(f"{name}: arguments {shown}, table {wanted}")
    if problems:
        fail("the function list does not match the registration table:\n" + "\n".join(problems))
    progress(f"Calc's function list shows all {len(functions)} functions with the lists' texts")


def check_addin_names(context, table):
    """The component's own answers: service, category, and names both ways."""
    addin = context.ServiceManager.createInstanceWithContext(table["service"], context)
    if addin is None:
        fail(f"the service {table['service']} cannot be created")
    problems = []
    if addin.getServiceName() != table["service"]:
        problems.append(f"service name {addin.getServiceName()!r}")
    if not addin.supportsService("com.sun.star.sheet.AddIn"):
        problems.append("does not report the service com.sun.star.sheet.AddIn")
    for function in table["functions"] + table["properties"] + table["reasons"]:
        name = function["name"]
        for query in (addin.getProgrammaticCategoryName, addin.getDisplayCategoryName):
            if query(name) != table["category"]:
                problems.append(f"{name}: category {query(name)!r}")
        if addin.getDisplayFunctionName(name) != name or addin.getProgrammaticFuntionName(name.upper()) != name:
            problems.append(f"{name}: display/programmatic names {addin.getDisplayFunctionName(name)!r}, "
                            f"{addin.getProgrammaticFuntionName(name.upper())!r}")
        count = len(function["arguments"])
        if addin.getDisplayArgumentName(name, count) != "" or addin.getArgumentDescription(name, -1) != "":
            problems.append(f"{name}: an argument index out of range gives a text")
    if addin.getFunctionDescription("NoSuchFunction") != "":
        problems.append("an unknown function has a description")
    if problems:
        fail("the add-in's names:\n" + "\n".join(problems))
    progress(f"the add-in names its service and the category {table['category']!r}")


def check_published_values(document):
    sheet = document.Sheets.getByIndex(0)
    problems = []
    for row, (name, state, units, want, tolerance) in enumerate(CHECK_VALUES):
        cell = sheet.getCellByPosition(0, row)
        arguments = ";".join(f'"{x}"' if isinstance(x, str) else repr(x) for x in state)
        cell.setFormula(f"={name.upper()}({arguments};{units})")
        document.calculateAll()
        got = cell.getValue()
        if cell.getError() != 0 or abs(got - want) > tolerance * abs(want):
            problems.append(f"{name}({arguments}; {units}) typed as a formula: {got:.17g} "
                            f"(error {cell.getError()}), published {want!r}")
    if problems:
        fail("published check values:\n" + "\n".join(problems))
    progress(f"{len(CHECK_VALUES)} published check values hold, typed as =NAME(...) formulas")


def cell_of(cell):
    """A formula cell's result as (kind, value): ("error", code), ("text", string) or ("number", double)."""
    from com.sun.star.sheet.FormulaResult import STRING  # pylint: disable=import-error,import-outside-toplevel
    if cell.getError() != 0:
        return ("error", cell.getError())
    if cell.getPropertyValue("FormulaResultType2") == STRING:
        return ("text", cell.getString())
    return ("number", cell.getValue())


def check_array_functions(document, table):
    """STATEOF and SATURATIONTABLE fill a range entered as an array formula: each number the one the
    single-property functions give, an error where they give one, a bad call #VALUE!."""
    sheet = document.Sheets.getByIndex(0)
    problems = []
    # Every property (the one-property functions, not PropertyOf and DerivativeOf), then the phase.
    rows = sum(1 for f in table["properties"] if f["name"] not in ("PropertyOf", "DerivativeOf")) + 1
    sheet.getCellRangeByName(f"A1:C{rows}").setArrayFormula('=STATEOF("TX";350;0.4;7)')
    across = sheet.getCellRangeByName(f"A{rows + 2}:{column_name(rows - 1)}{rows + 4}")
    across.setArrayFormula('=STATEOF("TX";350;0.4;7;TRUE())')
    for row in range(rows - 1):
        name = sheet.getCellByPosition(0, row).getString()
        sheet.getCellByPosition(4, row).setFormula(f'=PROPERTYOF("{name}";"T";350;"X";0.4;7)')
    sheet.getCellByPosition(0, 2 * rows + 6).setFormula('=STATEOF("ZZ";350;0.4;7)')
    sheet.getCellRangeByName(f"A{2 * rows + 10}:T{2 * rows + 12}").setArrayFormula(
        '=SATURATIONTABLE("T";300;450;150;7)')
    start = 2 * rows + 9
    for column, formula in ((1, '=POF("TX";300;0;7)'), (2, '=DOF("TX";300;0;7)'), (3, '=DOF("TX";300;1;7)')):
        sheet.getCellByPosition(column, start + 4).setFormula(formula)
    document.calculateAll()
    errors_seen = 0
    for row in range(rows):
        for column in range(3):
            down = cell_of(sheet.getCellByPosition(column, row))
            side = cell_of(sheet.getCellByPosition(row, rows + 1 + column))
            if down != side and not (down[0] == side[0] == "number" and same_double(down[1], side[1])):
                problems.append(f"STATEOF down {column_name(column)}{row + 1} {down}, across {side}")
        if row < rows - 1:
            got = cell_of(sheet.getCellByPosition(1, row))
            want = cell_of(sheet.getCellByPosition(4, row))
            errors_seen += got[0] == "error"
            same = got == want or (got[0] == want[0] == "number" and same_double(got[1], want[1]))
            if not same:
                problems.append(f"STATEOF {sheet.getCellByPosition(0, row).getString()}: {got}, PROPERTYOF {want}")
    if cell_of(sheet.getCellByPosition(0, rows - 1)) != ("text", "phase"):
        problems.append(f"STATEOF's last row is {cell_of(sheet.getCellByPosition(0, rows - 1))}, not the phase")
    if errors_seen == 0:
        problems.append("STATEOF of a mixture shows no error cell (it has no cp, w, ...)")
    bad = cell_of(sheet.getCellByPosition(0, 2 * rows + 6))
    if bad != ("error", VALUE_ERROR):
        problems.append(f'STATEOF("ZZ";...) shows {bad}, not #VALUE!')
    if cell_of(sheet.getCellByPosition(0, start)) != ("text", "T (K)"):
        problems.append(f"SATURATIONTABLE's heading is {cell_of(sheet.getCellByPosition(0, start))}")
    for column in (1, 2, 3):
        got = cell_of(sheet.getCellByPosition(column, start + 1))
        want = cell_of(sheet.getCellByPosition(column, start + 4))
        if got[0] != "number" or not same_double(got[1], want[1]):
            problems.append(f"SATURATIONTABLE at 300 K, column {column + 1}: {got}, the property function {want}")
    above = [cell_of(sheet.getCellByPosition(column, start + 2)) for column in range(1, 20)]
    if any(cell != ("error", NOT_FINITE_ERROR) for cell in above):
        problems.append(f"SATURATIONTABLE above the critical point: {above[:3]}..., not #NUM!")
    if problems:
        fail("the array functions:\n" + "\n".join(problems[:40]))
    progress(f"STATEOF ({rows} rows, down and across) and SATURATIONTABLE give the property functions' cells")


def demo_call(sheet, formula, prefix, names):
    """(name, units, state) of a cell that is one call of ours, its arguments cells or numbers; else None."""
    if not formula.upper().startswith("=" + prefix) or formula.count("(") != 1:
        return None
    called = formula[len(prefix) + 1:formula.index("(")].upper()
    name = next((n for n in names if n.upper() == called), None)
    if name is None:
        fail(f"the sample workbook calls {called}, which the registration table does not have")
    inputs = []
    for argument in formula[formula.index("(") + 1:formula.rindex(")")].split(";"):
        try:
            inputs.append(float(argument))
        except ValueError:
            inputs.append(sheet.getCellRangeByName(argument.replace("$", "")).getCellByPosition(0, 0).getValue())
    return name, int(inputs[-1]), tuple(inputs[:-1])


def check_demo(document, reference, table):
    """The sample workbook computes: no error cells, each call as the add-in answers it."""
    prefix = table["service"].upper() + "."
    names = [f["name"] for f in table["functions"]]
    calls, cells = [], []
    for sheet in (document.Sheets.getByIndex(i) for i in range(document.Sheets.getCount())):
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        area = f"A1:{column_name(cursor.RangeAddress.EndColumn)}{cursor.RangeAddress.EndRow + 1}"
        fail_on_error_cells(sheet, area, f"the sample workbook's sheet {sheet.Name}")
        for row, line in enumerate(sheet.getCellRangeByName(area).getFormulaArray()):
            for column, formula in enumerate(line):
                call = demo_call(sheet, formula, prefix, names)
                if call is not None:
                    calls.append(call)
                    cells.append((sheet.Name, column, row, sheet.getCellByPosition(column, row).getValue()))
    if not calls:
        fail("the sample workbook calls none of the functions")
    for call, (sheet_name, column, row, got), want in zip(calls, cells, reference_values(reference, calls)):
        if not same_double(got, want):
            fail(f"sample workbook {sheet_name}.{column_name(column)}{row + 1} {describe(*call)}: "
                 f"Calc {got:.17g}, add-in {want:.17g}")
    used = sorted({call[0] for call in calls})
    progress(f"the sample workbook computes without errors: {len(calls)} calls of {len(used)} functions "
             "equal the add-in's numbers")


def check_example(document, path, korva_dir):
    """A worked example's workbook (examples/NAME.fods, its rows in examples/NAME.py with - as _):
    every computed cell equals what the Python package computes from its inputs."""
    sys.path[:0] = [korva_dir, os.path.dirname(os.path.abspath(path))]
    import korva  # pylint: disable=import-error,import-outside-toplevel
    name = os.path.splitext(os.path.basename(path))[0]
    example = importlib.import_module(name.replace("-", "_"))
    what = f"the workbook {name}"
    sheet = document.Sheets.getByIndex(0)
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    area = f"A1:E{cursor.RangeAddress.EndRow + 1}"
    fail_on_error_cells(sheet, area, what)
    data = sheet.getCellRangeByName(area).getDataArray()
    formulas = sheet.getCellRangeByName(area).getFormulaArray()
    input_keys = {key for key, *_ in example.INPUTS}
    inputs = {line[0]: line[2] for line in data if line[0] in input_keys}
    want = example.compute(korva, inputs)
    computed = {}
    for row, (line, formula) in enumerate(zip(data, formulas)):
        if formula[2].startswith("="):
            computed[line[0]] = (row, formula[2], line[2])
    if set(computed) != set(want) - input_keys:
        fail(f"{what} computes {sorted(computed)}, the Python rows {sorted(set(want) - input_keys)}")
    for key, (row, formula, got) in computed.items():
        # One call of ours is the same bits; a cell with arithmetic may differ
        # by Calc's rounding of near-cancelling sums.
        one_call = formula.count("(") == 1 and not any(op in formula[formula.index("("):] for op in "+-*/")
        close = same_double(got, want[key]) if one_call else \
            abs(got - want[key]) <= 1e-12 * max(1.0, abs(want[key]))
        if not close:
            fail(f"{what} C{row + 1} ({key}, {formula}): Calc {got!r}, Python {want[key]!r}")
    progress(f"{what}: {len(computed)} computed cells equal the Python package's rows")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--oxt", required=True)
    parser.add_argument("--reference", required=True, help="the korva-calc-reference program")
    parser.add_argument("--office", default="/usr/lib/libreoffice/program")
    parser.add_argument("--demo", help="a sample workbook that must compute without errors")
    parser.add_argument("--example", action="append", default=[],
                        help="a worked example's workbook, checked against its rows in the Python package "
                             "(--korva); may be given more than once")
    parser.add_argument("--korva", help="the folder that holds the built Python package korva")
    parser.add_argument("--keep", action="store_true", help="keep the temporary profile and files")
    args = parser.parse_args()
    if args.example and not args.korva:
        parser.error("--example needs --korva, the folder of the built Python package (build/<tree>/python)")

    started = time.monotonic()
    table = json.loads(subprocess.run([args.reference, "table"], capture_output=True, text=True,
                                      check=True).stdout)
    work_dir = tempfile.mkdtemp(prefix="korva-calc-test-")
    office = Office(args.office, work_dir)
    desktop = None

    def give_up():
        print(f"calc end-to-end: FAILED: not done after {DEADLINE_SECONDS} s; ending the office",
              file=sys.stderr, flush=True)
        if office.process is not None and office.process.poll() is None:
            office.process.kill()
        shutil.rmtree(work_dir, ignore_errors=True)
        os._exit(1)  # pylint: disable=protected-access

    watchdog = threading.Timer(DEADLINE_SECONDS, give_up)
    watchdog.daemon = True
    watchdog.start()
    try:
        calls = build_calls(table)
        sheet_path = os.path.join(work_dir, "calls.fods")
        write_fods(sheet_path, table["service"], calls)
        progress(f"wrote {len(calls)} calls of {len(table['functions'])} functions to {sheet_path}")
        property_calls = build_property_calls(table, args.reference)
        property_path = os.path.join(work_dir, "property-calls.fods")
        write_fods(property_path, table["service"], property_calls)
        progress(f"wrote {len(property_calls)} calls of {len(table['properties'])} property functions "
                 f"to {property_path}")
        reason_calls = build_reason_calls(table, property_calls)
        reason_path = os.path.join(work_dir, "reason-calls.fods")
        write_fods(reason_path, table["service"], reason_calls)

        office.create_profile()
        office.install(args.oxt)
        progress(f"installed {os.path.basename(args.oxt)} into a temporary shared cache "
                 f"({time.monotonic() - started:.1f} s)")

        context = office.start()
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        document = load(desktop, sheet_path)
        document.calculateAll()
        progress(f"loaded and recalculated ({time.monotonic() - started:.1f} s)")
        check_calls(document, args.reference, calls)
        document.close(True)
        document = load(desktop, property_path)
        document.calculateAll()
        progress(f"loaded and recalculated the property calls ({time.monotonic() - started:.1f} s)")
        check_property_calls(document, args.reference, property_calls)
        document.close(True)
        document = load(desktop, reason_path)
        document.calculateAll()
        check_reason_calls(document, args.reference, reason_calls)
        document.close(True)

        check_function_list(context, table)
        learn_types(args.oxt, work_dir)
        check_addin_names(context, table)

        scratch = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        check_published_values(scratch)
        scratch.close(True)
        scratch = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, ())
        check_array_functions(scratch, table)
        scratch.close(True)

        if args.demo:
            # A copy: the office leaves a lock file beside what it opens.
            demo_copy = os.path.join(work_dir, os.path.basename(args.demo))
            shutil.copyfile(args.demo, demo_copy)
            demo = load(desktop, demo_copy)
            demo.calculateAll()
            check_demo(demo, args.reference, table)
            demo.close(True)
        for path in args.example:
            copy = os.path.join(work_dir, os.path.basename(path))
            shutil.copyfile(path, copy)
            example = load(desktop, copy)
            example.calculateAll()
            check_example(example, path, args.korva)
            example.close(True)
    finally:
        watchdog.cancel()
        office.stop(desktop)
        if args.keep:
            progress(f"kept {work_dir}")
        else:
            shutil.rmtree(work_dir, ignore_errors=True)
    progress(f"passed in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
