#!/usr/bin/env bash
# Runs Windows programs under Wine, in a Wine prefix of the build's own, so
# that a build never touches the user's Wine setup:
#   wine-run.sh --prefix DIR PROGRAM.exe ARGS...   run one program
#   wine-run.sh --prefix DIR --start               make the prefix, start Wine
#   wine-run.sh --prefix DIR --stop                stop every Wine process
#
# Wine's server and the helper processes that a new prefix starts outlive the
# program that started them. They are started here, once, with all their
# output sent to DIR.log: a program run afterwards connects to them, so no
# process that outlives it holds its standard output open (CTest waits for
# the end of a test's output before it counts the test as finished).
set -euo pipefail

if [ "${1:-}" != "--prefix" ] || [ $# -lt 3 ]; then
  echo "usage: wine-run.sh --prefix DIR (--start | --stop | PROGRAM ARGS...)" >&2
  exit 2
fi
export WINEPREFIX=$2
shift 2
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono and no Gecko (their install dialogs would wait for a click), and no
# desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# Nothing to draw on.
unset DISPLAY WAYLAND_DISPLAY
log=$WINEPREFIX.log

start() {
  mkdir -p "$WINEPREFIX"
  # One starter at a time: programs that start together share the prefix.
  # The lock's descriptor is closed for everything started here.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  # -p: the server stays up between programs until --stop. It answers 0 when
  # it started and 2 when one was already running. A new server gets the
  # prefix made or updated and Wine's own services started, all writing to
  # the log, before any program runs.
  if wineserver -p </dev/null >>"$log" 2>&1 9>&-; then
    wineboot --init </dev/null >>"$log" 2>&1 9>&-
  fi
  exec 9>&-
}

case "$1" in
--start)
  start
  ;;
--stop)
  wineserver -k </dev/null >>"$log" 2>&1 || true
  ;;
*)
  start
  exec wine "$@"
  ;;
esac
