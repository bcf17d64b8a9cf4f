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
#
# Programs run with address space randomisation off. Debian's wine64 loader
# sits at a fixed address and has no preloader to keep the addresses Wine
# needs free; the kernel places its heap at random up to 1 GiB above it, and
# about one start in two thousand that heap covers the page Wine maps at a
# fixed address for the shared user data: Wine ends at once with status 1 and,
# under WINEDEBUG=-all, prints nothing ("failed to map the shared user data:
# c0000018" with err messages on).
#
# A program that Wine could not start all the same (it printed nothing and
# ended with a status of Wine's own, as when its server went away under it)
# is started once more after a note on standard error; a program that ran
# keeps its output and status, whatever they are.
set -euo pipefail

if [ "${1:-}" != "--prefix" ] || [ $# -lt 3 ]; then
  echo "usage: wine-run.sh --prefix DIR (--start | --stop | PROGRAM ARGS...)" >&2
  exit 2
fi
# Wine and its server refuse a relative prefix (a stop given one stops
# nothing), so the prefix is made absolute here.
WINEPREFIX=$(realpath -m -- "$2")
export WINEPREFIX
shift 2
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono and no Gecko (their install dialogs would wait for a click), and no
# desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# Nothing to draw on.
unset DISPLAY WAYLAND_DISPLAY
log=$WINEPREFIX.log

# What runs a Wine program with address space randomisation off (see above).
fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)

# One starter or stopper at a time: programs that start together share the
# prefix, and none starts while the server is going away. The lock's
# descriptor is closed for everything started here.
lock() {
  mkdir -p "$WINEPREFIX"
  exec 9>"$WINEPREFIX.lock"
  flock 9
}

start() {
  lock
  # -p: the server stays up between programs until --stop. It answers 0 when
  # it started and 2 when one was already running. A new server gets the
  # prefix made or updated and Wine's own services started, all writing to
  # the log, before any program runs.
  if wineserver -p </dev/null >>"$log" 2>&1 9>&-; then
    "${fixed_layout[@]}" wineboot --init </dev/null >>"$log" 2>&1 9>&-
  fi
  exec 9>&-
}

# The server ends some time after -k; -w waits for that, so that a program
# started after the stop never connects to a server on its way out (which
# ends it before it prints anything) and the prefix can be removed.
stop() {
  [ -d "$WINEPREFIX" ] || return 0
  lock
  wineserver -k </dev/null >>"$log" 2>&1 9>&- || true
  wineserver -w </dev/null >>"$log" 2>&1 9>&- || true
  exec 9>&-
}

# Whether the program of the last run never started: nothing on standard
# output, nothing but Wine's own lines on standard error, and the status Wine
# ends with when its loader or server fails (1) or a signal's.
not_started() {
  local status=$1 out=$2 err=$3
  { [ "$status" -eq 1 ] || [ "$status" -gt 128 ]; } || return 1
  [ ! -s "$out" ] || return 1
  ! grep -qv -e '^wine: ' -e '^wineserver: ' -e '^wine client error' "$err"
}

run() {
  local status attempt
  mkdir -p "$WINEPREFIX"
  out=$(mktemp "$WINEPREFIX.out.XXXXXX")
  err=$(mktemp "$WINEPREFIX.err.XXXXXX")
  trap 'rm -f "$out" "$err"' EXIT
  for attempt in 1 2; do
    start
    status=0
    "${fixed_layout[@]}" wine "$@" >"$out" 2>"$err" || status=$?
    if [ "$attempt" -eq 1 ] && not_started "$status" "$out" "$err"; then
      {
        echo "wine-run.sh: Wine did not start $1 (status $status, no output); starting it once more"
        cat "$err"
      } >&2
      cat "$err" >>"$log"
      continue
    fi
    break
  done
  cat "$out"
  cat "$err" >&2
  return "$status"
}

case "$1" in
--start)
  start
  ;;
--stop)
  stop
  ;;
*)
  run "$@"
  ;;
esac
