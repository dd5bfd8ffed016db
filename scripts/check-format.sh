#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as .clang-format says; with --fix,
# formats them. Only the files git knows, so build folders and scratch files are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run -Werror "${files[@]}"
fi
