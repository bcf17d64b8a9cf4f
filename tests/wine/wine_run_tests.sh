#!/usr/bin/env bash
# cmake/wine-run.sh against stand-ins for wine, wineserver and wineboot: the
# prefix they are handed is absolute, a program that Wine did not start is
# started once more with a note, a program that ran keeps its output and
# status, Wine runs with address space randomisation off, and a stop waits
# for the server to end.
# usage: wine_run_tests.sh PATH/TO/wine-run.sh
set -euo pipefail
runner=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Each stand-in notes its call; wine does what WINE_STUB says, the Nth call's
# word taken from the list.
cat >"$work/bin/wineserver" <<'STUB'
#!/usr/bin/env bash
echo "wineserver $* $WINEPREFIX" >>"$STUB_CALLS"
[ "$1" = -p ] && exit 2
exit 0
STUB
cat >"$work/bin/wineboot" <<'STUB'
#!/usr/bin/env bash
echo "wineboot $*" >>"$STUB_CALLS"
STUB
cat >"$work/bin/wine" <<'STUB'
#!/usr/bin/env bash
# Wine is run with address space randomisation off (ADDR_NO_RANDOMIZE).
(( 0x$(cat /proc/self/personality) & 0x0040000 )) || echo "randomised" >>"$STUB_CALLS.layout"
n=$(($(cat "$STUB_COUNT" 2>/dev/null || echo 0) + 1))
echo "$n" >"$STUB_COUNT"
read -r -a plan <<<"$WINE_STUB"
case "${plan[$((n - 1))]:-ran}" in
  silent) exit 1 ;;                         # Wine's server went away
  killed) kill -KILL $$ ;;
  loader) echo "wine: could not load kernel32.dll" >&2; exit 1 ;;
  failed) echo "[  FAILED  ] a test"; exit 1 ;;
  complaint) echo "quorbit-sim: cannot read x.qs" >&2; exit 1 ;;
  ran) echo "ran $*"; exit 0 ;;
esac
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH"

failures=0
# check NAME PLAN STATUS STDOUT STDERR-LINES-MATCHING-THE-NOTE CALLS-OF-WINE
check() {
  local name=$1 plan=$2 want_status=$3 want_out=$4 want_notes=$5 want_calls=$6
  export STUB_CALLS="$work/$name.calls" STUB_COUNT="$work/$name.count" WINE_STUB=$plan
  local status=0
  (cd "$work" && bash "$runner" --prefix "rel/$name" prog.exe a b) \
    >"$work/$name.out" 2>"$work/$name.err" || status=$?
  local notes calls
  notes=$(grep -c "^wine-run.sh: Wine did not start prog.exe" "$work/$name.err" || true)
  calls=$(cat "$STUB_COUNT")
  if [ "$status" != "$want_status" ] || [ "$(cat "$work/$name.out")" != "$want_out" ] ||
    [ "$notes" != "$want_notes" ] || [ "$calls" != "$want_calls" ]; then
    echo "FAIL $name: status $status, output '$(cat "$work/$name.out")', $notes notes," \
      "$calls runs; standard error:" && cat "$work/$name.err"
    failures=$((failures + 1))
  fi
}
check not_started_then_ran "silent ran" 0 "ran prog.exe a b" 1 2
check killed_then_ran "killed ran" 0 "ran prog.exe a b" 1 2
check loader_message_then_ran "loader ran" 0 "ran prog.exe a b" 1 2
check never_started "silent silent silent" 1 "" 1 2
check test_failed "failed ran" 1 "[  FAILED  ] a test" 0 1
check program_complained "complaint ran" 1 "" 0 1
check ran "ran" 0 "ran prog.exe a b" 0 1
grep -q "^quorbit-sim: cannot read x.qs$" "$work/program_complained.err" ||
  { echo "FAIL program_complained: its standard error is lost"; failures=$((failures + 1)); }

# Every stand-in was handed the absolute prefix.
if grep -v " $work/rel/" "$work"/*.calls; then
  echo "FAIL: a relative prefix reached Wine"
  failures=$((failures + 1))
fi

# Every Wine program ran with a fixed address space layout.
if cat "$work"/*.layout 2>/dev/null | grep -q .; then
  echo "FAIL: Wine ran with address space randomisation on"
  failures=$((failures + 1))
fi

# A stop kills the server and waits for its end.
export STUB_CALLS="$work/stop.calls"
(cd "$work" && bash "$runner" --prefix rel/ran --stop)
if [ "$(cut -d' ' -f1-2 "$STUB_CALLS" | tr '\n' ' ')" != "wineserver -k wineserver -w " ]; then
  echo "FAIL stop: $(cat "$STUB_CALLS")"
  failures=$((failures + 1))
fi
# A stop of a prefix that was never made makes none.
(cd "$work" && bash "$runner" --prefix rel/none --stop)
[ ! -e "$work/rel/none" ] || { echo "FAIL: a stop made a prefix"; failures=$((failures + 1)); }
# No temporary file is left beside the prefix.
if ls "$work/rel" | grep -q '\.\(out\|err\)\.'; then
  echo "FAIL: temporary files left: $(ls "$work/rel")"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "wine-run.sh: all cases passed"
exit "$((failures > 0))"
