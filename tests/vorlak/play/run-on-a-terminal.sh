#!/bin/sh
# Runs a test program on a terminal of its own, where Wine gives a Windows program a console:
#   run-on-a-terminal.sh <output file> <command>...
# It passes when the program's tests passed, as its output tells: under Wine a program that the
# console's Ctrl-C ends exits with 0 all the same. At least one test must have run, and none may
# have failed. Exit code 77 (skipped) without `script`.
set -eu
output=$1
shift
command -v script >/dev/null || { echo "skipped: script is missing"; exit 77; }
line=
for word in "$@"; do
    line="$line '$(printf %s "$word" | sed "s/'/'\\\\''/g")'"
done
VORLAK_TEST_CONSOLE=1 script -qec "$line >'$output' 2>&1" /dev/null </dev/null >/dev/null || true
cat "$output"
grep -q '^\[  PASSED  \] [1-9]' "$output" && ! grep -q '^\[  FAILED  \]' "$output"
