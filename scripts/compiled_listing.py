"""Asks the code itself: compiles a small C++ program against the project's
headers, runs it and returns the JSON it prints. For listings of constexpr
tables (unit symbols, error values) that scripts must not copy.

    import compiled_listing   (with scripts/ on sys.path)
    compiled_listing.run(source, cxx=None, what="...") -> the parsed JSON

`cxx` is a C++20 compiler, or $CXX, or c++; nothing of the project needs to
be built first, as long as the program only uses what the headers define.
"""
import json
import os
import pathlib
import re
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def run(source, cxx=None, what="a listing"):
    cxx = cxx or os.environ.get("CXX") or "c++"
    with tempfile.TemporaryDirectory(prefix="korva-listing-") as work:
        path = pathlib.Path(work) / "listing.cpp"
        program = pathlib.Path(work) / "listing"
        path.write_text(source)
        try:
            built = subprocess.run([cxx, "-std=c++20", f"-I{ROOT}", str(path), "-o", str(program)],
                                   capture_output=True, text=True, check=False)
        except FileNotFoundError:
            raise SystemExit(f"compiled_listing: no C++ compiler {cxx!r}; install g++ or name one with --cxx or CXX")
        if built.returncode != 0:
            raise SystemExit(f"compiled_listing: {cxx} could not compile {what}:\n{built.stderr[-3000:]}")
        return json.loads(subprocess.run([str(program)], capture_output=True, text=True, check=True).stdout)


def enumerators(header, enum):
    """The enumerators of `enum class <enum>` in a header, in their order."""
    text = pathlib.Path(header).read_text()
    found = re.search(rf"enum class {enum}\b[^{{]*\{{(.*?)\}};", text, re.S)
    if not found:
        raise SystemExit(f"{header}: no `enum class {enum} {{ ... }};` found")
    body = re.sub(r"//[^\n]*", "", found.group(1))
    return [name.strip() for name in body.split(",") if name.strip()]
