#!/usr/bin/env bash
# Captures what melvano-cli makes of every song in a folder, so that two builds can be
# compared byte for byte after a change that should not change what users see:
#   scripts/capture-outputs.sh build/melvano-cli OUT [SONG_DIR] [SHEET_DIR]
#   diff -r OUT.before OUT.after
# For each song: format, transpose 3, markup (A4), chord of every chord it names (with the
# song's own fingerings), and the PDF's text and page count. Each sheet: convert.
set -euo pipefail
cli=$(realpath "$1")
out=$2
songs=${3:-$(dirname "$0")/../../shared/corpus/cho}
sheets=${4:-$(dirname "$0")/../../shared/corpus/sheets}
[ -d "$songs" ] || songs=$(dirname "$0")/../tests/data/corpus/cho
[ -d "$sheets" ] || sheets=$(dirname "$0")/../tests/data/corpus/sheets

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" MELVANO_HOME="$tmp/home"
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_CONFIG_HOME" "$MELVANO_HOME" "$XDG_RUNTIME_DIR" "$out"
chmod 700 "$XDG_RUNTIME_DIR"

run() { # name, command...: standard output, standard error and the exit status, kept
  local name=$1
  shift
  "$@" >"$out/$name.out" 2>"$out/$name.err" && echo 0 >"$out/$name.rc" || echo $? >"$out/$name.rc"
}

for song in "$songs"/*; do
  [ -f "$song" ] || continue
  b=$(basename "$song")
  run "$b.format" "$cli" format "$song"
  run "$b.transpose" "$cli" transpose 3 "$song"
  run "$b.markup" "$cli" markup --page A4 "$song"
  mapfile -t chords < <(grep -o '\[[^]]*\]' "$song" | tr -d '[]' | grep -v "^'" | grep -v '^$' |
    grep -v '^[|:.x/%-]*$' | sort -u | head -40 || true)
  if [ ${#chords[@]} -gt 0 ]; then
    run "$b.chord" "$cli" chord --song "$song" -- "${chords[@]}"
  fi
  if "$cli" pdf --page A4 -o "$tmp/song.pdf" "$song" 2>"$out/$b.pdf.err"; then
    pdfinfo "$tmp/song.pdf" | grep '^Pages:' >"$out/$b.pdf.pages"
    pdftotext -layout "$tmp/song.pdf" "$out/$b.pdf.txt"
  else
    echo "failed" >"$out/$b.pdf.pages"
  fi
done
for sheet in "$sheets"/*; do
  [ -f "$sheet" ] || continue
  run "sheet.$(basename "$sheet").convert" "$cli" convert "$sheet"
done
