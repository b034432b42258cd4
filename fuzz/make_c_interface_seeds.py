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
CALLS = ["property", "by-name", "state", "array", "array-by-name", "state-array", "lists", "state-reasons",
         "saturation", "by-inputs"]


def seed(call, name=b"Cp", code=b"PH", a=10.0, b=250.0, units=1, flags=0, n=4, threads=2, count=None, third=b"",
         size=None):
    """size, when given, stands in the property code: the buffer's size of the calls that write texts."""
    names = [p.name for p in property_list.properties()]
    codes = [i + j for i, j in property_list.pairs()]
    property_code = names.index(name.decode()) if name.decode() in names else -1
    pair_code = codes.index(code.decode()) if code.decode() in codes else -1
    count = len(names) if count is None else count
    property_code = property_code if size is None else size
    return (bytes([CALLS.index(call)]) + struct.pack("<iiidd", property_code, pair_code, units, a, b)
            + bytes([flags, n, threads + 1, count, len(name)]) + name + bytes([len(code)]) + code
            + bytes([len(third)]) + third)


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
        "lists-reason-cut": seed("lists", name=b"Foo", n=5),
        "lists-derivative": seed("lists", third=b"DPH", n=8),
        "lists-derivative-unknown": seed("lists", third=b"DQH", n=3),
        "state-reasons-whole": seed("state-reasons", code=b"TX", a=25.0, b=0.5, size=4000),
        "state-reasons-cut": seed("state-reasons", a=1e6, size=7),
        "state-reasons-no-room": seed("state-reasons", a=1e6, size=0),
        "state-reasons-null-buffer": seed("state-reasons", flags=0x04, size=0),
        "state-reasons-null-buffer-with-size": seed("state-reasons", flags=0x04, size=9),
        "state-reasons-no-phase-no-length": seed("state-reasons", flags=0x18, size=64),
        "saturation-along-t": seed("saturation", name=b"T", a=25.0),
        "saturation-along-p": seed("saturation", name=b" p\t", a=10.0, flags=0x80),
        "saturation-above-critical": seed("saturation", name=b"T", a=500.0),
        "saturation-unknown-line": seed("saturation", name=b"H", a=25.0),
        "saturation-null-outcomes": seed("saturation", name=b"P", flags=0x0a),
        "by-inputs": seed("by-inputs", code=b"P", third=b"h", size=40),
        "by-inputs-spaced": seed("by-inputs", code=b" T ", third=b"x", a=25.0, b=0.5, size=3, flags=0x80),
        "by-inputs-same-input": seed("by-inputs", code=b"P", third=b"p", size=0),
        "by-inputs-null-buffer": seed("by-inputs", code=b"h", third=b"P", a=250.0, b=10.0, size=12, flags=0x04),
    })
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.iterdir():
        old.unlink()
    for name, data in seeds.items():
        (OUT / name).write_bytes(data)
    print(f"make_c_interface_seeds: {len(seeds)} seeds in {OUT}")


if __name__ == "__main__":
    main()
