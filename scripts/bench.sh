#!/usr/bin/env bash
# Runs the benchmarks. Usage: scripts/bench.sh BUILD_DIR
set -euo pipefail
"${1:-build}/bench/ombrix_bench"
