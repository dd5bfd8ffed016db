#!/usr/bin/env bash
# Builds the core tests and melvano-cli with AddressSanitizer and UBSan in their own folder,
# runs the core tests and puts every corpus song through format, transpose, markup and pdf.
# Any sanitizer report stops the program that made it and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-sanitize}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=1

flags="-fsanitize=address,undefined -fno-omit-frame-pointer"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMELVANO_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
core_tests=(test_base test_platform test_theory test_song test_editing test_convert test_print
            test_midi test_album test_app test_cli test_layers)
cmake --build "$build" -j "$jobs" --target melvano-cli "${core_tests[@]}"

# A sanitizer exit gets its own status, so that it is not taken for a command's own error (1).
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=86:detect_stack_use_after_return=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" MELVANO_HOME="$tmp/melvano"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$MELVANO_HOME"

# The window tests, the fuzzers and the package check are not built here.
ctest --test-dir "$build" --output-on-failure -j "$jobs" -E 'gui\.|_NOT_BUILT|_fuzz$|packaging\.'

corpora=(tests/data/corpus/cho)
[ -d ../shared/corpus/cho ] && corpora+=(../shared/corpus/cho)
cli=$build/melvano-cli
failed=0 runs=0
check() { # label, command...
    local label=$1 status=0
    shift
    "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
    runs=$((runs + 1))
    # Status 1 is a command's own refusal (an unreadable song); more is a crash or a report.
    if [ "$status" -gt 1 ] || grep -qE 'runtime error:|AddressSanitizer|LeakSanitizer' "$tmp/err"; then
        echo "FAILED ($status): $label"
        sed -n 1,60p "$tmp/err"
        failed=$((failed + 1))
    fi
}
for dir in "${corpora[@]}"; do
    for song in "$dir"/*; do
        [ -f "$song" ] || continue
        check "format $song" "$cli" format "$song" -o "$tmp/format.out"
        check "transpose 3 $song" "$cli" transpose 3 "$song" -o "$tmp/transpose.out"
        check "markup $song" "$cli" markup "$song"
        check "pdf $song" "$cli" pdf -o "$tmp/song.pdf" "$song"
    done
done
echo "Corpus sweep: $runs runs, $failed failed"
[ "$failed" -eq 0 ]
