#!/usr/bin/env python3
"""Writes the C interface fuzz target's seeds, fuzz/corpus/c_interface/:
each call with a state that has numbers, and the hostile calls it must
refuse (the input layout is in fuzz/c_interface_fuzzer.cpp).

    python3 fuzz/make_c_interface_seeds.py
"""
import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "scripts"))
import property_list  # noqa: E402

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "c_interface"
CALLS = ["property", "by-name", "state", "array", "array-by-name", "state-array", "lists"]


def seed(call, name=b"Cp", code=b"PH", a=10.0, b=250.0, units=1, flags=0, n=4, threads=2, count=None):
    names = [p.name for p in property_list.properties()]
    codes = [i + j for i, j in property_list.pairs()]
    property_code = names.index(name.decode()) if name.decode() in names else -1
    pair_code = codes.index(code.decode()) if code.decode() in codes else -1
    count = len(names) if count is None else count
    return (bytes([CALLS.index(call)]) + struct.pack("<iiidd", property_code, pair_code, units, a, b)
            + bytes([flags, n, threads + 1, count, len(name)]) + name + bytes([len(code)]) + code)


def main():
    seeds = {f"{call}": seed(call) for call in CALLS}
    seeds.update({
        "array-null-values": seed("array", flags=0x01),
        "array-huge-n": seed("array", flags=0x40),
        "array-no-threads": seed("array", threads=-1),
        "array-every-core": seed("array-by-name", threads=8, n=8),
        "by-name-terminated": seed("by-name", flags=0x80),
        "by-name-unknown": seed("by-name", name=b"Foo", code=b"P H"),
        "state-array-huge-n": seed("state-array", flags=0x40),
        "state-array-two-phase": seed("state-array", code=b"TX", a=25.0, b=0.5),
        "state-longer-list": seed("state", count=len(property_list.properties()) + 2),
    })
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.iterdir():
        old.unlink()
    for name, data in seeds.items():
        (OUT / name).write_bytes(data)
    print(f"make_c_interface_seeds: {len(seeds)} seeds in {OUT}")


if __name__ == "__main__":
    main()
