#!/bin/sh
# The folder of a picture goes away while the run goes on: the path was good
# when it was tried before the first line, so the lines run, and at the end
# the picture cannot be written: "quorbit-sim: cannot write PATH" on standard
# error and exit status 2, after the run's output. Standard input and output
# are pipes, so that the folder goes only once the first line has run.
set -u
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pictures"
mkfifo "$work/in" "$work/out"
"$sim" --realtime --svg "$work/pictures/run.svg" - <"$work/in" >"$work/out" 2>"$work/err" &
pid=$!
exec 3>"$work/in"
exec 4<"$work/out"
echo "echo ran" >&3
read -r first <&4
rmdir "$work/pictures" || exit 1
echo "echo ran again" >&3
exec 3>&-
rest=$(cat <&4)
wait "$pid"
status=$?
errors=$(cat "$work/err")
expected="quorbit-sim: cannot write $work/pictures/run.svg"
if [ "$first" != ran ] || [ "$rest" != "ran again" ] || [ "$status" != 2 ] ||
  [ "$errors" != "$expected" ]; then
  echo "output \"$first\" \"$rest\", status $status, standard error \"$errors\"" >&2
  exit 1
fi
