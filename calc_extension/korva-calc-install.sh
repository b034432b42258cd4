#!/bin/sh
# Installs the Calc extension korva-calc.oxt for the current user:
#   sh korva-calc-install.sh [PATH/TO/korva-calc.oxt]   (default: the one beside this script)
# On an account that has never started LibreOffice, `unopkg add` alone
# registers the extension in a profile that the office's first start then
# makes anew without it, and every cell shows #NAME?. So the profile is made
# first, and an extension added before it existed is added again.
set -eu
say() { echo "korva-calc-install: $*"; }
fail() { echo "korva-calc-install: $*" >&2; exit 1; }

here=$(CDPATH='' cd -- "$(dirname -- "$0")" && pwd)
oxt=${1:-$here/korva-calc.oxt}
[ -f "$oxt" ] || fail "$oxt not found; give the path of korva-calc.oxt"
case $oxt in /*) ;; *) oxt=$(pwd)/$oxt ;; esac
if [ "$(id -u)" = 0 ]; then
  fail "this installs for one user, not as root; as root install for every user with:" \
       "unopkg add --shared --suppress-license $oxt"
fi
for tool in soffice unopkg; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool not found; install LibreOffice Calc (Debian, Ubuntu: apt-get install libreoffice-calc)"
done

profile=${XDG_CONFIG_HOME:-$HOME/.config}/libreoffice/4/user
if [ ! -f "$profile/registrymodifications.xcu" ]; then
  say "making LibreOffice's user profile first ($profile)"
  # A profile's first start may end with 81, "start me again".
  tries=0
  until soffice --headless --invisible --norestore --nologo --terminate_after_init >/dev/null 2>&1; do
    code=$?
    tries=$((tries + 1))
    [ "$code" = 81 ] && [ "$tries" -lt 3 ] ||
      fail "soffice --headless --terminate_after_init exited with $code; close LibreOffice and try again"
  done
  [ -f "$profile/registrymodifications.xcu" ] ||
    fail "LibreOffice made no profile in $profile; start LibreOffice once, close it, and run this again"
fi

# unopkg's output is read whole: a reader that stops early ends unopkg
# before it removes its lock file, and the next unopkg refuses to start.
listed() { unopkg list 2>/dev/null || true; }
if listed | grep 'Identifier: org.korva.calc' >/dev/null; then
  say "removing the copy added earlier, to add it afresh"
  unopkg remove org.korva.calc || fail "unopkg remove org.korva.calc failed; close LibreOffice and try again"
fi
unopkg add --suppress-license "$oxt" || fail "unopkg add $oxt failed; close LibreOffice and try again"
listed | grep -i 'is registered: yes' >/dev/null ||
  fail "unopkg does not list the extension as registered; see: unopkg list"
say "installed $oxt; start LibreOffice Calc and type =PSAT(25;1) into a cell (about 0.40 bar)"
