#!/usr/bin/env bash
# Runs every fuzz target for a bounded number of iterations over its corpus
# and regression inputs. A crash input is left in tests/fuzz/regressions/.
set -euo pipefail
build=${1:?build folder}
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${DESK_FUZZ_RUNS:-20000}
shopt -s nullglob
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/tests/fuzz/corpus/${name#fuzz_}"
  regress="$root/tests/fuzz/regressions/${name#fuzz_}"
  mkdir -p "$regress"
  work=$(mktemp -d)
  echo "fuzz: $name ($runs runs)"
  # Regression inputs first: each must run clean.
  files=("$regress"/*)
  if [ ${#files[@]} -gt 0 ]; then "$target" "${files[@]}"; fi
  "$target" -runs="$runs" -max_len=4096 -artifact_prefix="$regress/" "$work" "$corpus"
  rm -rf "$work"
done
