#!/usr/bin/env python3
"""Writes the constant tables of the elementary functions (elementary/*_table.h).

  make_tables.py           writes the tables beside this script
  make_tables.py --check   exits 1, naming the file, if a table differs from what it writes

Every constant is evaluated with mpmath at 1700 bits and rounded to the nearest
double; a value carried in two doubles is its nearest double (hi) and the
nearest double to what remains (lo). Polynomial coefficients are the Taylor
coefficients, rounded: on the small intervals the tables leave, the next
term is far below the error the method allows (each header says by how much).
"""
import pathlib
import sys

import mpmath

mpmath.mp.prec = 1700  # 64/pi to 1440 bits needs the most
HERE = pathlib.Path(__file__).resolve().parent


def d(x):
    """The double nearest to the mpmath number x (mpmath rounds to nearest)."""
    return float(mpmath.mpf(x))


def split(x):
    hi = d(x)
    return hi, d(mpmath.mpf(x) - hi)


def keep_bits(x, bits):
    """x rounded to nearest with at most `bits` significant bits."""
    m, e = mpmath.frexp(mpmath.mpf(x))
    scale = mpmath.mpf(2) ** bits
    return float(mpmath.ldexp(mpmath.nint(m * scale), int(e) - bits))


def h(x):
    return float(x).hex()


def array(name, values, per_line=2):
    lines = [f"inline constexpr std::array<double, {len(values)}> {name} = {{"]
    for i in range(0, len(values), per_line):
        lines.append("    " + " ".join(f"{h(v)}," for v in values[i:i + per_line]))
    lines.append("};")
    return "\n".join(lines)


def header(comment, body):
    return ("// Written by elementary/make_tables.py; edit that script, not this file.\n"
            + "".join(f"// {line}\n" if line else "//\n" for line in comment)
            + "#pragma once\n\n#include <array>\n\nnamespace korva::elementary {\n\n"
            + body + "\n\n}  // namespace korva::elementary\n")


def taylor_bound(first_left_out, radius):
    """log2 of the first Taylor term left out, at the interval's end."""
    return float(mpmath.log(abs(first_left_out) * mpmath.mpf(radius) ** 1, 2))


def exp_table():
    n = 128
    ln2 = mpmath.log(2)
    # ln2/128 in three parts: the first with 35 significant bits, so that its
    # product with any reduction index of the double range (|k| < 2^18) is exact.
    c1 = keep_bits(ln2 / n, 35)
    c2 = d(ln2 / n - c1)
    twos = []
    for j in range(n):
        twos += split(mpmath.mpf(2) ** (mpmath.mpf(j) / n))
    coefficients = [d(1 / mpmath.factorial(k)) for k in range(2, 7)]
    radius = ln2 / n / 2 * (1 + mpmath.mpf(2) ** -20)
    left_out = float(mpmath.log(radius ** 7 / mpmath.factorial(7), 2))
    body = "\n\n".join([
        f"inline constexpr int expTableSize = {n};",
        f"inline constexpr double expIndexPerUnit = {h(d(n / ln2))};  // 128 / ln 2",
        f"inline constexpr double expStepHi = {h(c1)};  // ln 2 / 128, 35 bits",
        f"inline constexpr double expStepLo = {h(c2)};",
        "// 2^(j/128) as hi + lo, j = 0 .. 127.",
        array("expTwoToJ", twos),
        "// exp(r) - 1 - r = r^2 (c2 + r (c3 + r (c4 + r (c5 + r c6)))): 1/2! .. 1/6!.",
        array("expCoefficients", coefficients, 5),
    ])
    comment = [f"exp: 2^(j/128) and the Taylor coefficients of exp on |r| <= ln 2 / 256;",
               f"the first term left out is below 2^{left_out:.1f} there."]
    return header(comment, body)


def log_table():
    n = 256
    # Entry i covers the significands m in [1 + i/256, 1 + (i+1)/256); from
    # i = 106 on (m >= sqrt 2 about) the function halves m, so the entry covers
    # m/2. c is 1/centre rounded to 26 bits, so that c times the 26-bit head of
    # m is exact; the first and last entries take c = 1, so that near 1 the
    # reduction is m - 1 itself.
    cs, logs = [], []
    first_halved = 106
    for i in range(n):
        centre = 1 + (mpmath.mpf(i) + mpmath.mpf(1) / 2) / n
        if i >= first_halved:
            centre /= 2
        c = 1.0 if i in (0, n - 1) else keep_bits(1 / centre, 26)
        cs.append(c)
        # hi on the grid of 2^-42, as e ln2hi is: their sum is exact.
        value = -mpmath.log(c)
        hi = float(mpmath.nint(value * mpmath.mpf(2) ** 42) / mpmath.mpf(2) ** 42)
        logs += [hi, d(value - hi)]
    worst = 0
    for i in range(n):
        lo, hi = 1 + mpmath.mpf(i) / n, 1 + mpmath.mpf(i + 1) / n
        if i >= first_halved:
            lo, hi = lo / 2, hi / 2
        worst = max(worst, abs(lo * cs[i] - 1), abs(hi * cs[i] - 1))
    ln2 = mpmath.log(2)
    ln2hi = keep_bits(ln2, 42)
    coefficients = [d(mpmath.mpf((-1) ** (k + 1)) / k) for k in range(3, 10)]
    left_out = float(mpmath.log(worst ** 10 / 10, 2))
    body = "\n\n".join([
        f"inline constexpr int logTableSize = {n};",
        f"inline constexpr int logFirstHalved = {first_halved};",
        f"inline constexpr double logLn2Hi = {h(ln2hi)};  // 42 bits: times any exponent is exact",
        f"inline constexpr double logLn2Lo = {h(d(ln2 - ln2hi))};",
        "// c, a 26-bit approximation of 1 / m.",
        array("logReciprocal", cs, 4),
        "// -log(c) as hi + lo, hi a multiple of 2^-42.",
        array("logOfReciprocal", logs),
        "// log(1 + r) - r + r^2/2 = r^3 (1/3 - r/4 + ... + r^6/9).",
        array("logCoefficients", coefficients, 4),
    ])
    comment = [f"log: the reduction m c - 1, |r| <= {float(worst):.6g} = 2^{float(mpmath.log(worst, 2)):.2f},",
               f"and the Taylor coefficients of log(1 + r); the first term left out is below 2^{left_out:.1f}."]
    return header(comment, body)


def atan_table():
    n = 64
    values = []
    for i in range(n + 1):
        values += split(mpmath.atan(mpmath.mpf(i) / n))
    half_pi = split(mpmath.pi / 2)
    coefficients = [d(mpmath.mpf((-1) ** k) / (2 * k + 1)) for k in range(1, 6)]
    radius = mpmath.mpf(1) / (2 * n)
    left_out = float(mpmath.log(radius ** 12 / 13, 2))
    body = "\n\n".join([
        f"inline constexpr int atanTableSize = {n};",
        f"inline constexpr double atanHalfPiHi = {h(half_pi[0])};",
        f"inline constexpr double atanHalfPiLo = {h(half_pi[1])};",
        "// atan(i/64) as hi + lo, i = 0 .. 64.",
        array("atanOfStep", values),
        "// atan(u) - u = u^3 (-1/3 + u^2/5 - ... - u^10/11).",
        array("atanCoefficients", coefficients, 5),
    ])
    comment = ["atan: atan(i/64) and the Taylor coefficients of atan on |u| <= 1/128;",
               f"the first term left out is below 2^{left_out:.1f} of u there."]
    return header(comment, body)


def sin_table():
    n = 64  # steps of pi/64
    pi = mpmath.pi
    values = []
    for j in range(2 * n):
        values += split(mpmath.sinpi(mpmath.mpf(j) / n))
    step = pi / n
    s1 = keep_bits(step, 30)
    s2 = keep_bits(step - s1, 30)
    s3 = keep_bits(step - s1 - s2, 30)
    s4 = d(step - s1 - s2 - s3)
    # 64/pi: 8 bits of integer and then the fraction, for the exact reduction
    # of large arguments, as 24-bit pieces (piece k weighs 2^(-24 k), k from 0).
    pieces = []
    value = n / pi
    for k in range(60):
        if k == 0:
            whole = int(mpmath.floor(value))
            value = value - whole
        else:
            whole = int(mpmath.floor(value * mpmath.mpf(2) ** 24))
            value = value * mpmath.mpf(2) ** 24 - whole
        pieces.append(whole)
    sin_c = [d(mpmath.mpf((-1) ** k) / mpmath.factorial(2 * k + 1)) for k in range(1, 5)]
    cos_c = [d(mpmath.mpf((-1) ** k) / mpmath.factorial(2 * k)) for k in range(1, 5)]
    radius = pi / (2 * n) * (1 + mpmath.mpf(2) ** -20)
    left_sin = float(mpmath.log(radius ** 10 / mpmath.factorial(11), 2))
    left_cos = float(mpmath.log(radius ** 10 / mpmath.factorial(10), 2))
    piece_lines = ["inline constexpr std::array<double, 60> sinInversePieces = {"]
    for i in range(0, 60, 6):
        piece_lines.append("    " + " ".join(f"{p}.0," for p in pieces[i:i + 6]))
    piece_lines.append("};")
    body = "\n\n".join([
        f"inline constexpr double sinStepsPerUnit = {h(d(n / pi))};  // 64 / pi",
        f"inline constexpr double sinStep1 = {h(s1)};  // pi / 64 in four parts: 30, 30, 30 and 53 bits",
        f"inline constexpr double sinStep2 = {h(s2)};",
        f"inline constexpr double sinStep3 = {h(s3)};",
        f"inline constexpr double sinStep4 = {h(s4)};",
        f"inline constexpr double sinStepHi = {h(split(step)[0])};  // pi / 64 as hi + lo",
        f"inline constexpr double sinStepLo = {h(split(step)[1])};",
        "// sin(j pi/64) as hi + lo, j = 0 .. 127.",
        array("sinOfStep", values),
        "// sin(r) - r = r^3 (-1/3! + r^2/5! - r^4/7! + r^6/9!).",
        array("sinCoefficients", sin_c, 4),
        "// cos(r) - 1 = r^2 (-1/2! + r^2/4! - r^4/6! + r^6/8!).",
        array("cosCoefficients", cos_c, 4),
        "// 64/pi in pieces of 24 bits: the integer part, then piece k times 2^(-24 k).",
        "\n".join(piece_lines),
    ])
    comment = ["sin: sin(j pi/64), pi/64 in parts and 64/pi to 1400 bits, and the Taylor",
               f"coefficients on |r| <= pi/128; the first terms left out are below 2^{left_sin:.1f} of r (sin)",
               f"and 2^{left_cos:.1f} (cos) there."]
    return header(comment, body)


TABLES = {
    "exp_table.h": exp_table,
    "log_table.h": log_table,
    "atan_table.h": atan_table,
    "sin_table.h": sin_table,
}


def main():
    check = sys.argv[1:] == ["--check"]
    stale = []
    for name, make in TABLES.items():
        text = make()
        path = HERE / name
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
            print(f"make_tables: wrote {path}")
    for name in stale:
        print(f"make_tables: elementary/{name} is not what the script writes; "
              f"run python3 elementary/make_tables.py and commit the result", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
