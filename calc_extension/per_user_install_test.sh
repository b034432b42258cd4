#!/usr/bin/env bash
# An account that has never started LibreOffice installs the extension as the
# README says, with the script dist/ carries, and the sample workbook then
# computes: no #NAME?, and the published reference state in its table. A
# fresh HOME stands for the fresh account; as root (where unopkg installs for
# every user only) the account is `nobody`.
#   per_user_install_test.sh DIST_DIR SAMPLE.fods
# Every process started here ends by itself or by timeout.
set -euo pipefail
dist=$(cd "$1" && pwd)
sample=$2
fail() { echo "calc per-user install: FAILED: $*" >&2; exit 1; }

as_user=()
who=$(id -un)
if [ "$(id -u)" = 0 ]; then
  if ! command -v runuser >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "calc per-user install: skipped: running as root, and no runuser or user nobody to install as" >&2
    exit 77
  fi
  as_user=(runuser -u nobody --)
  who=nobody
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/korva-calc-user-XXXXXX")
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/home" "$work/dist"
# The user's own copy of what they downloaded.
cp "$dist/korva-calc.oxt" "$dist/korva-calc-install.sh" "$work/dist/"
cp "$sample" "$work/sample.fods"
[ "$who" = nobody ] && chown -R nobody "$work"
in_account() {
  (cd "$work" && "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" SAL_USE_VCLPLUGIN=svp "$@")
}

echo "calc per-user install: sh dist/korva-calc-install.sh as $who with a fresh HOME (no LibreOffice profile)"
in_account timeout 180 sh dist/korva-calc-install.sh || fail "korva-calc-install.sh exited with $?"
in_account timeout 120 soffice --headless --norestore --convert-to csv --outdir "$work/out" "$work/sample.fods" \
  >/dev/null 2>&1 || fail "soffice --convert-to csv exited with $?"
csv=$work/out/sample.csv
[ -s "$csv" ] || fail "soffice wrote no $csv"
if grep -q -e '#NAME?' -e 'Err:' "$csv"; then
  fail "the sample workbook shows errors after the install:"$'\n'"$(grep -m3 -e '#NAME?' -e 'Err:' "$csv")"
fi
# The published reference state: saturated liquid at 0 degC has h = 200 kJ/kg
# and s = 1 kJ/(kg K). The sample's saturation table, unit code 1, has a row
# for 0 degC: T, Psat, Vf, Vg, Hf, Hg, Sf, Sg.
python3 - "$csv" <<'PY' || fail "the sample's row for 0 degC does not hold the reference state"
import csv, sys
with open(sys.argv[1], encoding="utf-8", errors="replace") as table:
    rows = list(csv.reader(table))
row = next((r for r in rows if r and r[0].strip() in ("0", "0.0")), None)
if row is None:
    sys.exit(f"no row for 0 degC among {len(rows)} rows")
hf, sf = float(row[4]), float(row[6])
print(f"calc per-user install: the sample computes; at 0 degC Hf = {hf} kJ/kg, Sf = {sf} kJ/(kg K)")
sys.exit(0 if abs(hf - 200.0) < 0.1 and abs(sf - 1.0) < 5e-4 else 1)
PY
echo "calc per-user install: passed"
