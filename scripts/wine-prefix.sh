# Sourced by the Windows test scripts: a throw-away Wine prefix in a temporary
# folder, removed with its server when the script ends. Defines wine64 and
# wine32, which run a Windows program under the 64- or 32-bit loader. A script
# run by another that has made its prefix (KORVA_WINE_PREFIX) uses that one
# and leaves it to its maker: under emulation a new one takes two minutes.
# Quiet, and no offers to install the browser or .NET engines into the prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The 32-bit loader is needed unless the scripts run no 32-bit program
# (KORVA_I386_MODE, set by i386_select in scripts/i386.sh).
wine_loaders=(/usr/lib/wine/wine64)
[ "${KORVA_I386_MODE:-native}" = none ] || wine_loaders+=(/usr/lib/wine/wine)
for wine_loader in "${wine_loaders[@]}"; do
  if [ ! -x "$wine_loader" ]; then
    echo "wine: $wine_loader is missing; run bash scripts/setup.sh (as root) to install wine64 and wine32:i386" >&2
    exit 1
  fi
done

if [ -n "${KORVA_WINE_PREFIX:-}" ] && [ -d "$KORVA_WINE_PREFIX" ]; then
  export WINEPREFIX=$KORVA_WINE_PREFIX
  wine_prefix_remove() { :; }
else
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/korva-wine.XXXXXX")
  export WINEPREFIX
  wine_prefix_remove() {
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  }
  trap wine_prefix_remove EXIT

  # The prefix's first start also sets up its 32-bit half with 32-bit programs.
  case ${KORVA_I386_MODE:-native} in
    emulated) took="about two minutes, as its 32-bit programs run under emulation" ;;
    *) took="about ten seconds" ;;
  esac
  echo "wine: creating a prefix in $WINEPREFIX (the first start takes $took)"
  if ! /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1; then
    echo "wine: wineboot failed in $WINEPREFIX; run WINEDEBUG=err+all /usr/lib/wine/wine64 wineboot to see why" >&2
    exit 1
  fi
fi

# Windows programs end their lines with CR LF; the tests compare text.
wine64() { /usr/lib/wine/wine64 "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
wine32() { /usr/lib/wine/wine "$@" | tr -d '\r'; return "${PIPESTATUS[0]}"; }
