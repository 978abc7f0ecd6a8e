#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the fuzz targets with clang in their own build directory and runs them all side by side for
# a set time, each in a work directory of its own; fails on any crash, leak, timeout, out-of-memory
# or undefined-behaviour report, printing the finding's path and the start of its report.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}
case $build in /*) ;; *) build=$PWD/$build ;; esac
runs=$build/fuzz-runs
# The data set of a normal build, when there is one, adds the game's own files as seeds.
game=$PWD/build/game
jftool=$PWD/build/tools/jftool

targets=$(cd tests/fuzz && for source in *_fuzz.cpp; do echo "${source%.cpp}"; done)
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 8)) && jobs=8

mkdir -p "$build" "$runs"
if ! cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  exit 1
fi
# Only the targets: the data tools would run under the sanitizers at build time.
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets

# Longest input per target: the largest seed it should see whole, no more (longer inputs run slower
# without reaching further).
declare -A max_len=([jf_archive_fuzz]=16384 [pcx_fuzz]=32768 [level_fuzz]=4096 [settings_fuzz]=4096
                    [wave_fuzz]=32768 [module_fuzz]=65536 [avi_fuzz]=143360 [best_scores_fuzz]=2048)

# Writes the parameter bytes (printf escapes) and then the file as one seed, if the file fits.
seed() {
  local out=$1 parameters=$2 file=$3 limit=$4
  [[ -f $file ]] || return 0
  (($(stat -c %s "$file") + 8 <= limit)) || return 0
  { printf '%b' "$parameters"; cat "$file"; } >"$out"
}

# Seeds from the data set: its plain files and the archive's members, behind each target's
# parameter bytes (see docs/fuzzing.md for the layouts).
dataset_seeds() {
  [[ -d $game/data ]] || return 0
  local members=$runs/members
  rm -rf "$members"
  mkdir -p "$members"
  if [[ -x $jftool && -f $game/data/vexlin.jf ]]; then
    "$jftool" extract "$game/data/vexlin.jf" -C "$members" >/dev/null 2>&1 || true
  fi
  local file name
  for file in "$members"/*.pcx; do
    name=$(basename "$file")
    seed "$runs/pcx_fuzz/dataset/plain-$name" '\001\077\047\000\030\030' "$file" "${max_len[pcx_fuzz]}"
    seed "$runs/pcx_fuzz/dataset/member-$name" '\002\047\035\003\020\020\200' "$file" "${max_len[pcx_fuzz]}"
  done
  for file in "$members"/*.dat; do
    seed "$runs/level_fuzz/dataset/$(basename "$file")" '\007' "$file" "${max_len[level_fuzz]}"
  done
  seed "$runs/settings_fuzz/dataset/vexlin.cfg" '' "$game/vexlin.cfg" "${max_len[settings_fuzz]}"
  # A small archive of the level files and the smallest pictures, packed by the game's own tool.
  local small=()
  for file in "$members"/*.dat "$members"/*.pcx; do
    [[ -f $file ]] && (($(stat -c %s "$file") <= 3000)) && small+=("$file")
  done
  if ((${#small[@]} > 0)); then
    (cd "$members" && "$jftool" pack "$runs/jf_archive_fuzz/dataset/small.jf" "${small[@]##*/}" >/dev/null 2>&1) || true
  fi
  for file in "$game"/data/*.pxd; do
    name=$(basename "$file")
    if [[ $(head -c 4 "$file") == RIFF ]]; then
      seed "$runs/wave_fuzz/dataset/$name" '\000\001\100\100' "$file" "${max_len[wave_fuzz]}"
    else
      seed "$runs/module_fuzz/dataset/$name" '\001\100' "$file" "${max_len[module_fuzz]}"
    fi
  done
  for file in "$game"/data/*.avi; do
    seed "$runs/avi_fuzz/dataset/$(basename "$file")" '\000\001\012\024' "$file" "${max_len[avi_fuzz]}"
    # Looping and stepped from frame 1, as the game plays the bomb.
    seed "$runs/avi_fuzz/dataset/game-$(basename "$file")" '\011\001\012\024' "$file" "${max_len[avi_fuzz]}"
  done
}

for target in $targets; do
  dir=$runs/$target
  # The corpus grows from run to run; the seeds, data-set seeds and findings are made anew.
  rm -rf "$dir/seeds" "$dir/dataset" "$dir/crashes" "$dir/log"
  mkdir -p "$dir/corpus" "$dir/seeds" "$dir/dataset" "$dir/crashes"
done
dataset_seeds

declare -A pids
for target in $targets; do
  dir=$runs/$target
  # The empty seeds directory is filled with the target's own seeds as it starts; new inputs go to
  # the corpus, the first directory.
  inputs=("$dir/corpus" "$dir/seeds")
  [[ -n $(ls -A "$dir/dataset") ]] && inputs+=("$dir/dataset")
  [[ -d tests/fuzz/regressions/$target ]] && inputs+=("$PWD/tests/fuzz/regressions/$target")
  (
    cd "$dir"
    # Huge allocations that a hostile header asks for fail as they would on a small machine, so that
    # fuzzing goes on past them; undefined behaviour stops the run like a crash.
    export ASAN_OPTIONS=max_allocation_size_mb=512:allocator_may_return_null=1:detect_leaks=1
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    exec "$build/tests/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -max_len="${max_len[$target]:-8192}" -artifact_prefix="$dir/crashes/" -print_final_stats=1 \
      "${inputs[@]}" </dev/null >"$dir/log" 2>&1
  ) &
  pids[$target]=$!
done
echo "fuzz: ${seconds}s each, side by side: ${targets//$'\n'/ }"

failed=0
for target in $targets; do
  dir=$runs/$target
  status=0
  wait "${pids[$target]}" || status=$?
  findings=$(ls -A "$dir/crashes")
  stats=$(grep -E '^#[0-9]+' "$dir/log" | tail -n 1 || true)
  execs=$(grep -oP 'stat::number_of_executed_units:\s+\K[0-9]+' "$dir/log" || echo "${stats%%[^#0-9]*}" | tr -d '#')
  rate=$(grep -oP 'stat::average_exec_per_sec:\s+\K[0-9]+' "$dir/log" || echo "?")
  cov=$(grep -oP 'cov: \K[0-9]+' <<<"$stats" || echo "?")
  ft=$(grep -oP 'ft: \K[0-9]+' <<<"$stats" || echo "?")
  corpus=$(find "$dir/corpus" -type f | wc -l)
  result=ok
  if ((status != 0)) || [[ -n $findings ]] || grep -q 'runtime error:' "$dir/log"; then
    result=FAILED
    failed=1
  fi
  printf 'fuzz: %-16s %-6s execs %-10s exec/s %-7s cov %-6s ft %-7s corpus %s\n' \
    "$target" "$result" "${execs:-0}" "$rate" "$cov" "$ft" "$corpus"
  if [[ $result == FAILED ]]; then
    echo "fuzz: $target exited with $status; log $dir/log"
    for finding in $findings; do echo "fuzz: finding $dir/crashes/$finding"; done
    grep -m 1 -A 24 -E 'ERROR: |runtime error:|fuzz guard broken|Deadly signal|ALARM|out-of-memory' "$dir/log" | sed 's/^/  | /' || tail -n 25 "$dir/log" | sed 's/^/  | /'
  fi
done
exit $failed
