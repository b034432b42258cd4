#!/usr/bin/env python3
"""Packs the built korva package into a wheel for the interpreter running this script.

    make_wheel.py --name VERSION                          prints the wheel's file name
    make_wheel.py --package DIR --version VERSION --out DIR

A wheel is a zip of the package and a dist-info folder (METADATA, WHEEL,
RECORD). Entries are sorted and dated SOURCE_DATE_EPOCH when it is set, so
two builds of one commit give the same file.
"""
import argparse
import base64
import hashlib
import os
import pathlib
import sys
import sysconfig
import time
import zipfile

NAME = "korva"


def tag():
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    soabi = sysconfig.get_config_var("SOABI") or ""
    if not soabi.startswith("cpython-"):
        sys.exit(f"make_wheel: {sys.executable} is not CPython (SOABI {soabi!r}); build with CPython 3")
    abi = "cp" + soabi.split("-")[1]
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return f"{interpreter}-{abi}-{platform}"


def wheel_name(version):
    return f"{NAME}-{version}-{tag()}.whl"


def record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{path},sha256={digest},{len(data)}"


def build(package, version, out):
    package = pathlib.Path(package)
    files = sorted(p for p in package.rglob("*") if p.is_file() and "__pycache__" not in p.parts)
    if not any(p.name.startswith("_korva.") and p.suffix == ".so" for p in files):
        sys.exit(f"make_wheel: no extension module _korva*.so in {package}; build the module first")
    dist_info = f"{NAME}-{version}.dist-info"
    metadata = (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\n"
        f"Version: {version}\n"
        "Summary: KORVA-583 Thermodynamic Properties: the worksheet functions as NumPy ufuncs\n"
        f"Requires-Python: =={sys.version_info.major}.{sys.version_info.minor}.*\n"
        "Requires-Dist: numpy\n"
    )
    wheel = (
        "Wheel-Version: 1.0\n"
        "Generator: korva make_wheel.py\n"
        "Root-Is-Purelib: false\n"
        f"Tag: {tag()}\n"
    )
    entries = [(f"{NAME}/{p.relative_to(package).as_posix()}", p.read_bytes()) for p in files]
    entries += [(f"{dist_info}/METADATA", metadata.encode()), (f"{dist_info}/WHEEL", wheel.encode())]
    record = "".join(record_line(path, data) + "\n" for path, data in entries) + f"{dist_info}/RECORD,,\n"
    entries.append((f"{dist_info}/RECORD", record.encode()))

    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", time.time()))
    date = time.gmtime(max(epoch, 315532800))[:6]  # zip dates start in 1980
    out = pathlib.Path(out)
    out.mkdir(parents=True, exist_ok=True)
    target = out / wheel_name(version)
    partial = target.with_suffix(".partial")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as archive:
        for path, data in entries:
            info = zipfile.ZipInfo(path, date)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = (0o755 if path.endswith(".so") else 0o644) << 16
            archive.writestr(info, data)
    partial.replace(target)
    print(f"make_wheel: wrote {target} ({len(entries)} files)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--name", metavar="VERSION", help="print the wheel's file name and stop")
    parser.add_argument("--package", help="the built package folder (holding __init__.py and _korva*.so)")
    parser.add_argument("--version")
    parser.add_argument("--out", help="folder to write the wheel to")
    args = parser.parse_args()
    if args.name:
        print(wheel_name(args.name))
    elif args.package and args.version and args.out:
        build(args.package, args.version, args.out)
    else:
        parser.error("give --name VERSION, or --package, --version and --out")


if __name__ == "__main__":
    main()
