#!/usr/bin/env bash
# The saver on a GL driver that cannot carry a Direct3D device (the caller's
# environment makes Mesa offer less): the reason said once on standard
# error, the error box painted in every window, no device frame, and a
# failing exit status.
# unfit_driver_run.sh <saver> <folder> <reason> <windows> <switch>...
set -u
saver=$1 folder=$2 reason=$3 windows=$4
shift 4
fail() { echo "unfit_driver_run: $*" >&2; exit 1; }
rm -rf "$folder"
mkdir -p "$folder"
SAVER_CAPTURE_DIR="$folder" SAVER_CAPTURE_FRAMES=3 "$saver" "$@" 2>"$folder/stderr"
status=$?
cat "$folder/stderr" >&2
# A sanitizer's report fails with a status of its own.
! grep -q Sanitizer "$folder/stderr" || fail "a sanitizer reported"
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
[ "$(grep -c '^Direct3D device not created: ' "$folder/stderr")" -eq 1 ] || fail "the reason is not said once"
grep -q -- "$reason" "$folder/stderr" || fail "no \"$reason\""
for ((window = 0; window < windows; ++window)); do
  [ -f "$folder/window$window-frame00002.png" ] || fail "window $window painted no error box"
done
[ -z "$(find "$folder" -name 'unit*')" ] || fail "a device drew frames"
rm -rf "$folder"
