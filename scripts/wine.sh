#!/usr/bin/env bash
# Runs a Windows program under Wine, in the Wine prefix of the Windows build (build-windows/wine;
# WINEPREFIX chooses another), made on first use without a display: no Mono or Gecko, which would
# wait for a click that never comes.
#
#   scripts/wine.sh PROGRAMMA.exe [ARGOMENTI...]
#   scripts/wine.sh --prepara  only makes the prefix (before ctest runs the tests in it)
#   scripts/wine.sh --tieni    makes the prefix and starts its Wine server, which then stays up
#                              until --fine: programs started one after the other all find it
#                              running, rather than one now and then meeting a server that is
#                              ending after a few idle seconds. Only for programs whose output
#                              goes to files: the helper processes that Wine starts with the first
#                              program inherit its standard streams and live as long as the
#                              server, so a reader of a pipe (ctest) would wait for them forever
#   scripts/wine.sh --fine     ends the prefix's Wine server once every program has ended (a
#                              script's last step)
set -euo pipefail
radice=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$radice/build-windows/wine} WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
"$radice/scripts/requisiti.sh" wine wine64

if [ "${1:-}" = --fine ]; then
  # Without a program left the server ends at once; nothing of a run is left behind.
  wineserver -k 2>/dev/null || true
  timeout 60 wineserver -w || true
  exit 0
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "== prefisso Wine: $WINEPREFIX" >&2
  mkdir -p "$WINEPREFIX"
  # The time limit keeps a stuck first start from blocking the run.
  if ! timeout 300 wineboot --init >"$WINEPREFIX.log" 2>&1; then
    cat "$WINEPREFIX.log" >&2
    exit 1
  fi
  timeout 120 wineserver -w
fi
[ "${1:-}" = --prepara ] && exit 0
if [ "${1:-}" = --tieni ]; then
  # -p without a number: the server stays up until --fine ends it (one already up stays as it is).
  wineserver -p 2>/dev/null || true
  exit 0
fi
exec wine "$@"
