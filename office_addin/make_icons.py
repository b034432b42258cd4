"""Draws the Office add-in's icons (a saturation dome on a blue tile) at the
sizes the manifest names, as PNG files, with nothing but the standard library.

    python3 office_addin/make_icons.py office_addin/assets
"""
import pathlib
import struct
import sys
import zlib

SIZES = (16, 32, 64, 80)
TILE = (0x1F, 0x4E, 0x79)
DOME = (0xFF, 0xFF, 0xFF)
SAMPLES = 4  # per pixel and axis, for smooth edges


def inside_tile(x, y):
    """A square with rounded corners over the unit square."""
    r = 0.18
    cx = min(max(x, r), 1 - r)
    cy = min(max(y, r), 1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_dome(x, y):
    """A bell-shaped band: the two-phase dome of a T-s chart, drawn as a thick line."""
    if not 0.18 <= x <= 0.82:
        return False
    u = (x - 0.5) / 0.32
    top = 0.22 + 0.62 * u * u  # y grows downwards
    return top <= y <= top + 0.12 or (0.78 <= y <= 0.86)


def pixel(size, i, j):
    tile = dome = 0
    for a in range(SAMPLES):
        for b in range(SAMPLES):
            x = (i + (a + 0.5) / SAMPLES) / size
            y = (j + (b + 0.5) / SAMPLES) / size
            if inside_tile(x, y):
                tile += 1
                dome += inside_dome(x, y)
    n = SAMPLES * SAMPLES
    if tile == 0:
        return (0, 0, 0, 0)
    w = dome / tile
    rgb = tuple(round(t * (1 - w) + d * w) for t, d in zip(TILE, DOME))
    return rgb + (round(255 * tile / n),)


def png(size):
    rows = b"".join(b"\0" + bytes(c for i in range(size) for c in pixel(size, i, j)) for j in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_icons.py FOLDER (writes icon-16.png ... icon-80.png there)")
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (folder / f"icon-{size}.png").write_bytes(png(size))
        print(f"make_icons: {folder}/icon-{size}.png")


if __name__ == "__main__":
    main()
