#!/usr/bin/env bash
# Side by side: the same 1,000 corpus songs printed by melvano-cli into one PDF, and by
# Debian's chordii into PostScript, then by ps2pdf into PDF. Installs chordii and
# ghostscript itself (the tests never need them). Prints wall time, pages and peak memory.
#
#   bench/compare-chordii.sh [BUILD_DIR] [CORPUS_DIR]
set -euo pipefail
build=${1:-build}
corpus=${2:-$(cd "$(dirname "$0")/../.." && pwd)/shared/corpus/cho}
cli="$build/melvano-cli"
[ -x "$cli" ] || { echo "build melvano-cli first ($cli)"; exit 1; }
[ -d "$corpus" ] || { echo "no corpus at $corpus"; exit 1; }

need=()
command -v chordii >/dev/null || need+=(chordii)
command -v ps2pdf >/dev/null || need+=(ghostscript)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y --no-install-recommends "${need[@]}" >/dev/null ||
    { $sudo apt-get update >/dev/null && $sudo apt-get install -y --no-install-recommends "${need[@]}" >/dev/null; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" MELVANO_HOME="$work/melvano"

# The album: the corpus songs that chordii survives (it crashes on some), in name order,
# repeated up to 1,000 songs; both programs print the same list.
mapfile -t all < <(find "$corpus" -maxdepth 1 -type f | sort)
files=()
for f in "${all[@]}"; do
  status=0
  sh -c 'timeout 10 chordii -o /dev/null "$1" >/dev/null 2>&1' sh "$f" 2>/dev/null || status=$?
  [ "$status" -lt 124 ] && files+=("$f")
done
echo "chordii prints $((${#files[@]})) of the ${#all[@]} corpus songs (it crashes or hangs on the rest)"
songs=()
for ((i = 0; i < 1000; i++)); do songs+=("${files[i % ${#files[@]}]}"); done

measure() { # label, command...: wall and processor seconds, peak resident megabytes
  local label=$1; shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || true
  read -r secs user sys kb < <(tail -n 1 "$work/time")
  cpu=$(echo "$user + $sys" | bc)
  printf '%-28s %7.2f s wall %7.2f s cpu %6.0f MB' "$label" "$secs" "$cpu" "$(echo "$kb / 1024" | bc -l)"
}
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

echo "1000 songs from $corpus"
measure "melvano-cli pdf" "$cli" pdf --page A4 -o "$work/melvano.pdf" "${songs[@]}"
p=$(pages "$work/melvano.pdf")
echo "   $p pages: $(echo "$p / $secs" | bc) pages/s wall, $(echo "$p / $cpu" | bc) per cpu second; $(du -m "$work/melvano.pdf" | cut -f1) MB"
measure "chordii (PostScript)" chordii -o "$work/chordii.ps" "${songs[@]}"
echo "   $(grep -c '^%%Page:' "$work/chordii.ps" || true) pages"
chordii_secs=$secs chordii_cpu=$cpu
measure "ps2pdf of chordii's output" ps2pdf "$work/chordii.ps" "$work/chordii.pdf"
echo "   $(pages "$work/chordii.pdf") pages; chordii + ps2pdf: $(echo "$chordii_secs + $secs" | bc) s wall, $(echo "$chordii_cpu + $cpu" | bc) s cpu"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors (other work slows the wall figures)"
