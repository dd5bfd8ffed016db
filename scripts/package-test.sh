#!/usr/bin/env bash
# Checks the Debian package built by `make package`: unpacked into a throw-away root, its
# programs run from there on the data they carry, its file types reach the desktop, and the
# validators and lintian (where installed) find no error.
set -euo pipefail
build=${1:-build}
src=$(cd "$(dirname "$0")/.." && pwd)
deb=$(ls -t "$build"/melvano_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "No package in $build: run make package first." >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/root"
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }
skip() { echo "skipped: $* is not installed"; }
have() { command -v "$1" > /dev/null 2>&1; }

echo "Checking $deb"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/melvano usr/bin/melvano-cli usr/share/melvano/Chords.dat \
         usr/share/melvano/help/Melvano.html usr/share/applications/melvano.desktop \
         usr/share/icons/hicolor/scalable/apps/melvano.svg usr/share/mime/packages/melvano.xml \
         usr/share/metainfo/org.melvano.MelvanoManager.metainfo.xml \
         usr/share/man/man1/melvano.1.gz usr/share/man/man1/melvano-cli.1.gz \
         usr/share/doc/melvano/copyright usr/share/doc/melvano/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package has no /$f"
done
for program in melvano melvano-cli; do
  missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program needs libraries this machine lacks: $missing"
done

# The programs from the root, with a clean start.
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" \
       MELVANO_HOME="$tmp/home"
cli="$root/usr/bin/melvano-cli"
version=$("$cli" --version 2>/dev/null) || fail "melvano-cli --version"
[[ "$version" == "melvano-cli "* ]] || fail "melvano-cli --version printed '$version'"

# A fingering only the unpacked dictionary has shows that the program reads its own data.
printf '{chord: F#m11 2 4 2 2 0 0 1}\r\n' >> "$root/usr/share/melvano/Chords.dat"
line=$("$cli" chord 'F#m11' 2>/dev/null) || fail "melvano-cli chord"
[[ "$line" == $'F#m11\tdictionary\t'* ]] ||
  fail "the unpacked dictionary was not read (chord printed '$line')"
cmp -s "$root/usr/share/melvano/Chords.dat" "$MELVANO_HOME/Chords.dat" ||
  fail "the program folder was not seeded from the unpacked data"

song="$src/tests/data/corpus/cho/$(ls "$src/tests/data/corpus/cho" | head -n 1)"
"$cli" format "$song" -o "$tmp/formatted" || fail "melvano-cli format"
[ -s "$tmp/formatted" ] || fail "format wrote nothing"
"$cli" pdf -o "$tmp/song.pdf" "$song" 2>/dev/null || fail "melvano-cli pdf"
[ "$(head -c 5 "$tmp/song.pdf" 2>/dev/null)" = "%PDF-" ] || fail "pdf wrote no PDF"
if have pdffonts; then
  pdffonts "$tmp/song.pdf" | grep -q ' yes ' || fail "the PDF embeds no font"
fi

share="$root/usr/share"
if have desktop-file-validate; then
  desktop-file-validate "$share/applications/melvano.desktop" || fail "desktop-file-validate"
else skip desktop-file-validate; fi
if have appstreamcli; then
  appstreamcli validate --no-net "$share/metainfo/org.melvano.MelvanoManager.metainfo.xml" > /dev/null ||
    fail "appstreamcli validate"
else skip appstreamcli; fi
if have man; then
  for page in melvano melvano-cli; do
    out=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$share/man/man1/$page.1.gz" 2>&1 > /dev/null)
    [ -z "$out" ] || fail "man $page: $out"
  done
else skip man; fi

# File types as the desktop sees them once the databases are updated.
# xdg-mime asks mimetype (libfile-mimeinfo-perl) outside a desktop session.
if have update-mime-database && have xdg-mime && have mimetype && have update-desktop-database; then
  XDG_DATA_DIRS="$share:/usr/share" update-mime-database "$share/mime"
  update-desktop-database "$share/applications"
  mkdir -p "$tmp/files"
  printf '{title: A Song}\r\n[C]Hello\r\n' > "$tmp/files/song.cho"
  cp "$tmp/files/song.cho" "$tmp/files/song.pro"
  cp "$tmp/files/song.cho" "$tmp/files/song.mlv"
  printf 'song.mlv\r\n' > "$tmp/files/set.abm"
  for probe in song.cho:text/x-chordpro song.pro:text/x-chordpro song.mlv:text/x-melvano \
               set.abm:text/x-melvano-album; do
    type=$(XDG_DATA_DIRS="$share:/usr/share" xdg-mime query filetype "$tmp/files/${probe%%:*}")
    [ "$type" = "${probe#*:}" ] || fail "xdg-mime: ${probe%%:*} is '$type', not ${probe#*:}"
  done
  for type in text/x-chordpro text/x-melvano; do
    app=$(XDG_DATA_DIRS="$share:/usr/share" XDG_DATA_HOME="$tmp/data" xdg-mime query default "$type")
    [ "$app" = melvano.desktop ] || fail "xdg-mime: $type opens with '$app'"
  done
else skip "update-mime-database, xdg-mime, mimetype or update-desktop-database"; fi

if have lintian; then
  lintian --fail-on error "$deb" || fail "lintian"
else skip lintian; fi

if [ "$failures" -gt 0 ]; then
  echo "$failures package checks failed." >&2
  exit 1
fi
echo "The package is whole: it runs from an unpacked root on its own data."
