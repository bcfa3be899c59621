#!/usr/bin/env bash
# scripts/run --help and -h print the switch table and stop: a copy of the
# script whose setup step only notes that it ran must never reach it.
# run_help_test.sh <scripts/run> <scratch folder>
set -u
run=$1 scratch=$2
fail() { echo "run_help_test: $*" >&2; exit 1; }
rm -rf "$scratch"
mkdir -p "$scratch/scripts"
cp "$run" "$scratch/scripts/run"
printf '#!/bin/sh\ntouch "$(dirname "$0")/../setup-ran"\nexit 1\n' >"$scratch/scripts/setup"
chmod +x "$scratch/scripts/setup"
for option in --help -h; do
  output=$("$scratch/scripts/run" "$option") || fail "$option: exit status $?"
  [ ! -e "$scratch/setup-ran" ] || fail "$option went on to set up and start the saver"
  for line in '/t ' '/s ' '/p <window>' '/c ' '--help, -h'; do
    grep -qF -- "$line" <<<"$output" || fail "$option: no \"$line\" in the table"
  done
done
# The stub does catch a run that goes on.
"$scratch/scripts/run" /t >/dev/null 2>&1
[ -e "$scratch/setup-ran" ] || fail "a run that starts the saver went unseen"
rm -rf "$scratch"
