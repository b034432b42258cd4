#!/usr/bin/env python3
"""The README's install-and-use commands run as written against dist/ alone.

Copies a dist/ folder into a fresh directory, as a user has it after a
download, and runs there, with a fresh HOME, every shell block of the
README's "Which file to use" and "Install and use" sections, and the
commands written inline there that start with dist/ or run a file of dist/
(node dist/..., sh dist/..., python3 dist/...). Every path dist/... that a
command or the "Which file to use" table names must exist in the copy.

  readme_commands_test.py --readme README.md --dist build/release/dist [--full] [--korva DIR]

The build tree's dist/ (the default here) holds what the CMake build makes;
the files scripts/run.sh adds to it (the Windows add-ins, the wheel, the C
library's archive, the WebAssembly module, the Office add-in, the page, the
charts and worked workbooks) are named in RUN_SH_ONLY: a command that needs
one is skipped with a message unless --full says the dist/ is run.sh's,
where every file must be there. --korva gives the folder of a built Python
package, which stands in for the installed wheel (whose install fetches NumPy
from the network). Run as root, the commands run as the user nobody: the
README's user is a desktop user, and root installs some things only for
every user, as the README says apart. A command that cannot run
here as written (it needs root, Windows, Excel, a browser, the network, a
source file of the user's own or a placeholder filled in) is skipped with
its reason.
"""

import argparse
import fnmatch
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

# What scripts/run.sh adds to the build tree's dist/.
RUN_SH_ONLY = ["*.xll", "win64", "win32", "korva-*.whl", "korva-*.tar.gz", "korva-c-*", "wasm", "office",
               "office-tools", "calculator", "charts", "rankine-cycle.*", "heat-exchanger-sizing.*", "korva.h", "cfd"]
# A command with one of these cannot run here as written.
CANNOT_RUN = [
    (re.compile(r"(^|\s)sudo\s|--shared"), "needs root (installs for every user)"),
    (re.compile(r"(^|\s)\.\.\.(\s|$)|<[a-z]+>|your\.host"), "has a placeholder to fill in"),
    (re.compile(r"(^|\s)(app\.c|app\.f90)(\s|$)"), "builds a program of the user's own"),
    (re.compile(r"(^|\s)mex\s"), "needs MATLAB"),
    (re.compile(r"--component korva"), "installs from a build tree, not from dist/"),
    (re.compile(r"\bpip install(?!.*--no-index)"), "fetches packages from an index (network)"),
    (re.compile(r"serve\.mjs"), "serves until stopped (tested by the web tests)"),
]
TIMEOUT = 120  # seconds a block may take; a guard against a hung office, not a speed test
# A command written inline: a file of dist/ run with arguments, or run by an interpreter.
INLINE = re.compile(r"`((?:node|sh|bash|python3) dist/[^`]*|dist/[^`\s]+\s[^`]*)`")


def sections(readme):
    """The text of the sections 'Which file to use' and 'Install and use', subsections included."""
    text = []
    keep = False
    for line in readme.splitlines():
        if line.startswith("## "):
            keep = line[3:].strip() in ("Which file to use", "Install and use")
        if keep:
            text.append(line)
    return "\n".join(text)


def blocks_of(text):
    """(subsection, commands) for each ```sh block, continuation lines joined, and each command
    written inline outside them that runs a file of dist/, in the order they come."""
    blocks = []
    heading = ""
    parts = re.split(r"(```sh\n.*?```)", text, flags=re.S)
    for part in parts:
        if part.startswith("```sh\n"):
            commands = [line.strip() for line in part[len("```sh\n"):-3].replace("\\\n", " ").splitlines()
                        if line.strip() and not line.strip().startswith("#")]
            blocks.append((heading, commands))
            continue
        for line in re.sub(r"```.*?```", "", part, flags=re.S).splitlines():
            if line.startswith("#"):
                heading = line.lstrip("#").strip()
            blocks += [(heading, [m.group(1)]) for m in INLINE.finditer(line) if not m.group(1).endswith("/")]
    return blocks


def named_paths(command):
    """The dist/ paths a command names (globs kept)."""
    code = re.split(r"\s#", command)[0]
    return [p.rstrip(".,;)") for p in re.findall(r"(?<![\w/.])dist/[\w.*/-]+", code)]


def table_paths(text):
    """The files of the 'Which file to use' table, as dist/ paths."""
    table = text.split("## Install and use")[0]
    paths = []
    for line in table.splitlines():
        cells = line.split("|")
        if len(cells) > 3 and not line.startswith("|---"):
            paths += ["dist/" + name for name in re.findall(r"`([^`\s]+)`", cells[2])]
    return paths


def nobody_exists():
    return subprocess.run(["id", "nobody"], capture_output=True, check=False).returncode == 0


def made_by_run_sh(path):
    first = path[len("dist/"):].split("/")[0]
    return any(fnmatch.fnmatch(first, pattern) for pattern in RUN_SH_ONLY)


def missing(root, path):
    return not glob.glob(os.path.join(root, path))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", required=True)
    parser.add_argument("--dist", required=True, help="the dist/ folder to copy")
    parser.add_argument("--full", action="store_true", help="the dist/ is scripts/run.sh's: every file must be there")
    parser.add_argument("--korva", help="a built Python package's folder, standing in for the installed wheel")
    args = parser.parse_args()
    with open(args.readme, encoding="utf-8") as readme:
        text = sections(readme.read())
    blocks = blocks_of(text)
    if not blocks:
        sys.exit("readme commands: FAILED: no shell blocks in the README's install sections")

    failures, ran, skipped = [], 0, 0
    root = tempfile.mkdtemp(prefix="korva-readme-")
    try:
        shutil.copytree(args.dist, os.path.join(root, "dist"), symlinks=True)
        home = os.path.join(root, "home")
        os.mkdir(home)
        settings = {"HOME": home, "SAL_USE_VCLPLUGIN": "svp"}
        if args.korva:
            # A copy, which the user the commands run as can read wherever the build tree lies.
            shutil.copytree(os.path.join(args.korva, "korva"), os.path.join(root, "package", "korva"),
                            ignore=shutil.ignore_patterns("__pycache__"))
            settings["PYTHONPATH"] = os.path.join(root, "package")
        env = {key: value for key, value in os.environ.items() if not key.startswith(("XDG_", "PYTHON"))}
        as_user = []
        if os.geteuid() == 0 and shutil.which("runuser") and nobody_exists():
            os.chmod(root, 0o755)
            subprocess.run(["chown", "-R", "nobody", root], check=True)
            as_user = ["runuser", "-u", "nobody", "--"]
            print("readme commands: running as nobody, a user of the machine that is not root")
        elif os.geteuid() == 0:
            CANNOT_RUN.append((re.compile(r"korva-calc-install\.sh"),
                               "installs for one user, and there is no user but root to run it as"))
        as_user += ["env"] + [f"{key}={value}" for key, value in settings.items()]

        for path in table_paths(text):
            if missing(root, path) and (args.full or not made_by_run_sh(path)):
                failures.append(f"the table 'Which file to use' names {path}, which dist/ does not have")
        broken = set()  # the subsections whose instructions cannot go on here
        for heading, block in blocks:
            shown = " && ".join(block)
            absent = [p for command in block for p in named_paths(command) if missing(root, p)]
            for path in absent:
                if args.full or not made_by_run_sh(path):
                    failures.append(f"{shown}: names {path}, which dist/ does not have")
            if absent or heading in broken:
                why = f"needs {absent[0]}, which scripts/run.sh makes" if absent else "follows a skipped step"
                print(f"readme commands: skipped ({why}): {shown}")
                # The built package stands in for the wheel the steps after it install.
                if not (args.korva and absent and all(fnmatch.fnmatch(os.path.basename(p), "korva-*.whl")
                                                      for p in absent)):
                    broken.add(heading)
                skipped += len(block)
                continue
            runnable = []
            for command in block:
                reason = next((why for pattern, why in CANNOT_RUN if pattern.search(command)), None)
                if reason is None:
                    runnable.append(command)
                else:
                    print(f"readme commands: skipped ({reason}): {command}")
                    skipped += 1
            if not runnable:
                continue
            shown = " && ".join(runnable)
            try:
                result = subprocess.run(as_user + ["bash", "-c", "set -e\n" + "\n".join(runnable) + "\n"], cwd=root, env=env,
                                        capture_output=True, text=True, timeout=TIMEOUT, check=False)
            except subprocess.TimeoutExpired:
                failures.append(f"{shown}: not done after {TIMEOUT} s")
                continue
            ran += len(runnable)
            if result.returncode != 0:
                failures.append(f"{shown}: exit {result.returncode}\n{result.stdout[-300:]}{result.stderr[-1500:]}")
                broken.add(heading)
            else:
                print(f"readme commands: ok: {shown}")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        print("readme commands: FAILED:\n" + "\n".join(failures), file=sys.stderr)
        sys.exit(1)
    print(f"readme commands: {ran} commands ran as written against a copy of {args.dist}, {skipped} skipped")


if __name__ == "__main__":
    main()
