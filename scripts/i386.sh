#!/usr/bin/env bash
# How this machine runs 32-bit x86 (i386) programs, such as Wine's 32-bit
# loader: natively, under user-mode emulation (Debian's qemu-user, qemu-i386,
# registered for i386 ELF programs in the kernel's binfmt_misc), or not at
# all. docs/windows.md tells the whole story.
#
#   bash scripts/i386.sh             prints the mode: native, emulated or none
#   bash scripts/i386.sh enable      (root) where i386 programs do not run,
#                                    registers qemu-i386 for them
#   bash scripts/i386.sh off         removes that registration (ours only)
#   bash scripts/i386.sh private COMMAND...
#                                    runs COMMAND with its own binfmt_misc in
#                                    which i386 programs run under qemu-i386;
#                                    nothing outside it changes (Linux 6.7 on)
#
# Sourced, it defines i386_mode (sets I386_MODE and I386_WHY) and the rest.
#
# KORVA_I386=native|emulated|none forces a mode in the test scripts:
#   native    the test fails unless i386 programs run natively;
#   emulated  where they run natively, the Windows tests run in a private
#             binfmt_misc (as `private` above), so the emulated path can be
#             tried on any machine without changing it for anyone else;
#   none      the steps that need the 32-bit loader are skipped, as where
#             neither way is possible.
# Unset (or auto): whatever the machine does.

I386_BINFMT=/proc/sys/fs/binfmt_misc
# Our registration's name; we never change or remove any other.
I386_HANDLER=korva-qemu-i386
I386_QEMU=/usr/bin/qemu-i386
# i386 ELF executables and shared objects (type 2 or 3, machine 3), as in
# QEMU's own qemu-binfmt-conf.sh.
I386_MAGIC='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
I386_MASK='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'

# i386_probe: true when a 32-bit x86 program runs here. The program is the
# smallest there is (96 bytes: exit(42) through int 0x80), written out here,
# so the probe needs no i386 package installed.
i386_probe() {
  local where dir status
  # A temporary folder mounted noexec refuses every program (126): then the
  # build folder is tried.
  for where in "${TMPDIR:-/tmp}" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"; do
    mkdir -p "$where" 2>/dev/null || continue
    dir=$(mktemp -d "$where/korva-i386.XXXXXX") || continue
    printf '\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08\x60\x00\x00\x00\x60\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00\xb8\x01\x00\x00\x00\xbb\x2a\x00\x00\x00\xcd\x80' \
      >"$dir/exit42"
    chmod +x "$dir/exit42"
    status=0
    "$dir/exit42" 2>/dev/null || status=$?
    rm -rf "$dir"
    [ "$status" -eq 126 ] && continue
    [ "$status" -eq 42 ]
    return
  done
  return 1
}

# i386_handler: the name and interpreter of an enabled binfmt_misc handler
# that takes i386 ELF programs, if there is one (handlers run before the
# kernel's own ELF loader, so such a handler means emulation).
i386_handler() {
  local entry
  [ -r "$I386_BINFMT/status" ] || return 1
  [ "$(cat "$I386_BINFMT/status")" = enabled ] || return 1
  for entry in "$I386_BINFMT"/*; do
    case ${entry##*/} in register | status) continue ;; esac
    [ -r "$entry" ] || continue
    if grep -qx enabled "$entry" && grep -q '^magic 7f454c46010101.*0300$' "$entry"; then
      echo "${entry##*/}: $(sed -n 's/^interpreter //p' "$entry")"
      return 0
    fi
  done
  return 1
}

# i386_mode: sets I386_MODE (native, emulated or none) and I386_WHY, the
# reason in words, from what this machine does now.
i386_mode() {
  local handler
  if i386_probe; then
    if handler=$(i386_handler); then
      I386_MODE=emulated
      I386_WHY="32-bit x86 programs run under user-mode emulation (binfmt_misc handler $handler)"
    else
      I386_MODE=native
      I386_WHY="32-bit x86 programs run natively"
    fi
    return 0
  fi
  I386_MODE=none
  I386_WHY="this kernel does not run 32-bit x86 programs (IA-32 emulation off)"
  if [ ! -x "$I386_QEMU" ]; then
    I386_WHY+=", and $I386_QEMU (package qemu-user) is missing"
  elif [ ! -w "$I386_BINFMT/register" ] && ! grep -qw binfmt_misc /proc/filesystems 2>/dev/null; then
    I386_WHY+=", and the kernel has no binfmt_misc to run them under $I386_QEMU"
  elif ! i386_handler >/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
      I386_WHY+=", and registering $I386_QEMU in binfmt_misc needs root (run bash scripts/setup.sh as root)"
    else
      I386_WHY+=", and $I386_QEMU is not registered in binfmt_misc (run bash scripts/setup.sh)"
    fi
  else
    I386_WHY+=", and the binfmt_misc handler $(i386_handler) does not run them either"
  fi
}

# i386_mount: mounts binfmt_misc where it is not mounted.
i386_mount() {
  [ -e "$I386_BINFMT/register" ] && return 0
  mount -t binfmt_misc binfmt_misc "$I386_BINFMT"
}

# i386_register: registers qemu-i386 for i386 ELF programs under our name,
# unless some handler for them exists already. The F flag opens the
# interpreter now, so it is found from any mount namespace later.
i386_register() {
  i386_handler >/dev/null && return 0
  [ -e "$I386_BINFMT/$I386_HANDLER" ] && echo 1 >"$I386_BINFMT/$I386_HANDLER" && return 0
  echo ":$I386_HANDLER:M::$I386_MAGIC:$I386_MASK:$I386_QEMU:F" >"$I386_BINFMT/register"
}

# i386_enable: where i386 programs do not run, makes them run under
# qemu-i386 (root). Fails with a message when that is not possible.
i386_enable() {
  i386_probe && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "i386: 32-bit x86 programs do not run here, and registering $I386_QEMU in binfmt_misc needs root" >&2
    return 1
  fi
  if [ ! -x "$I386_QEMU" ]; then
    echo "i386: 32-bit x86 programs do not run here, and $I386_QEMU (package qemu-user) is missing" >&2
    return 1
  fi
  if ! i386_mount; then
    echo "i386: 32-bit x86 programs do not run here, and binfmt_misc cannot be mounted on $I386_BINFMT" >&2
    return 1
  fi
  if ! i386_register; then
    echo "i386: registering $I386_QEMU in $I386_BINFMT failed" >&2
    return 1
  fi
  if ! i386_probe; then
    echo "i386: 32-bit x86 programs do not run here even under $I386_QEMU" >&2
    return 1
  fi
}

# i386_private COMMAND...: runs COMMAND in a user and mount namespace of its
# own with a binfmt_misc of its own (Linux 6.7 and later), in which i386
# programs run under qemu-i386. The machine's handlers stay as they are.
i386_private() {
  if [ ! -x "$I386_QEMU" ]; then
    echo "i386: emulation asked for, but $I386_QEMU (package qemu-user) is missing" >&2
    return 1
  fi
  unshare --user --map-root-user --mount bash -c '
    set -e
    mount -t binfmt_misc binfmt_misc '"$I386_BINFMT"'
    echo ":'"$I386_HANDLER"':M::'"$I386_MAGIC"':'"$I386_MASK"':'"$I386_QEMU"':F" >'"$I386_BINFMT"'/register
    exec "$@"' private "$@"
}

# i386_select SCRIPT ARGS...: for the test scripts. Sets and exports
# KORVA_I386_MODE (native, emulated or none; the test programs read it too)
# and I386_WHY, as KORVA_I386 asks or the machine does. A script run by
# another that has chosen keeps that choice. For KORVA_I386=emulated where
# i386 programs run natively, runs SCRIPT ARGS... again in a private
# binfmt_misc (i386_private) and does not return.
i386_select() {
  if [ -n "${KORVA_I386_MODE:-}" ] && [ -n "${I386_WHY:-}" ]; then
    return 0
  fi
  case ${KORVA_I386:-auto} in
    auto | "")
      i386_mode
      ;;
    native)
      i386_mode
      if [ "$I386_MODE" != native ]; then
        echo "i386: KORVA_I386=native, but $I386_WHY" >&2
        exit 1
      fi
      ;;
    emulated)
      i386_mode
      if [ "$I386_MODE" = native ] && [ -z "${KORVA_I386_PRIVATE:-}" ]; then
        echo "i386: KORVA_I386=emulated: running $1 with a binfmt_misc of its own, in which 32-bit programs run under $I386_QEMU"
        KORVA_I386_PRIVATE=1 i386_private bash "$@"
        exit $?
      fi
      if [ "$I386_MODE" != emulated ]; then
        echo "i386: KORVA_I386=emulated, but $I386_WHY" >&2
        exit 1
      fi
      ;;
    none)
      I386_MODE=none
      I386_WHY="KORVA_I386=none asks to run no 32-bit x86 program"
      ;;
    *)
      echo "i386: KORVA_I386 must be native, emulated, none or auto, not $KORVA_I386" >&2
      exit 1
      ;;
  esac
  KORVA_I386_MODE=$I386_MODE
  export KORVA_I386_MODE I386_WHY
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case ${1:-mode} in
    mode)
      i386_mode
      echo "$I386_MODE: $I386_WHY"
      ;;
    enable)
      i386_enable
      i386_mode
      echo "i386: $I386_WHY"
      ;;
    off)
      if [ -e "$I386_BINFMT/$I386_HANDLER" ]; then
        echo -1 >"$I386_BINFMT/$I386_HANDLER"
        echo "i386: removed the binfmt_misc handler $I386_HANDLER"
      fi
      ;;
    private)
      shift
      i386_private "$@"
      ;;
    *)
      echo "usage: bash scripts/i386.sh [mode|enable|off|private COMMAND...]" >&2
      exit 2
      ;;
  esac
fi
