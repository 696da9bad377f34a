#!/bin/sh
# Runs a Windows program under Wine for a user who has no documents folder, as on a system whose
# shell gives none: run-without-documents.sh PROGRAM [ARGUMENTS...]
# The Wine prefix, in a fresh home of its own, is made for the run and goes again at the end; its
# documents folder, a link to that home, is removed before the program runs. Exit code 77 (skipped)
# when Wine is missing; otherwise the program's own.
set -eu
for tool in wine wineboot wineserver; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vorlak-no-documents.XXXXXX")
export HOME="$work/home" WINEPREFIX="$work/home/wine" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
cleanup() {
    # The prefix's own Wine server ends with it.
    [ -d "$WINEPREFIX" ] && { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT

wineboot -i >"$work/wineboot.txt" 2>&1 || { cat "$work/wineboot.txt"; echo "wineboot could not make the prefix"; exit 1; }
wineserver -w
documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
# A link goes alone, not what it points to.
rm -f "$documents" 2>/dev/null || rm -rf "$documents"
[ ! -e "$documents" ] || { echo "the documents folder $documents could not be removed"; exit 1; }

status=0
wine "$@" || status=$?
exit "$status"
