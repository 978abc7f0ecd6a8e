#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the benchmarks and the memory measurement, prints the comparison rows and writes them with
# the machine, the library versions and the command to docs/performance.md.
# Usage: scripts/bench.sh BUILD_DIR [benchmark flags...]
set -euo pipefail
build="${1:-build}"
shift || true
root="$(cd "$(dirname "$0")/.." && pwd)"
doc="$root/docs/performance.md"
bench="$build/bench/ombrix_bench"
memory="$build/bench/ombrix_memory"
if [[ ! -x "$bench" ]]; then
  echo "no $bench: the benchmarks need libbenchmark-dev, libsdl2-image-dev and libsdl2-mixer-dev" >&2
  exit 1
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
command=("$bench" "--ombrix_report=$tmp/rows.md" "$@")
"${command[@]}" | tee "$tmp/console.txt" | sed -n '/^Comparison rows/,$p'
if [[ -x "$memory" ]]; then
  (cd "$build/bench" && ./ombrix_memory --games=6 --levels=4) > "$tmp/memory.txt" 2>&1 || true
  echo
  cat "$tmp/memory.txt"
fi

# The web page's figures are make web-test's; without a table of its the last one written here is kept.
web_figures="$root/build-web/web-figures.md"
if [[ -f "$web_figures" ]]; then
  cp "$web_figures" "$tmp/web.md"
else
  sed -n '/^## The web page$/,$p' "$doc" > "$tmp/web.md" 2> /dev/null || true
fi

version() { pkg-config --modversion "$1" 2>/dev/null || echo "not found"; }
cpu="$(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -1)"
cores="$(nproc 2>/dev/null || echo '?')"
load="$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?')"
{
  echo "# Performance"
  echo
  echo "Written by \`make bench\` (\`scripts/bench.sh\`); do not edit by hand."
  echo
  echo "- When: $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git -C "$root" describe --always --dirty 2>/dev/null || echo "?")"
  echo "- Machine: ${cpu:-unknown CPU}, $cores cores (load average at the end: $load; the machine is shared)"
  echo "- Compiler: $(${CXX:-c++} --version 2>/dev/null | head -1)"
  echo "- Libraries: SDL2 $(version sdl2), SDL2_image $(version SDL2_image), SDL2_mixer $(version SDL2_mixer)," \
       "libavformat $(version libavformat), libavcodec $(version libavcodec), libswscale $(version libswscale)," \
       "libavutil $(version libavutil), libopenmpt $(version libopenmpt), Google Benchmark $(dpkg-query -W -f '${Version}' libbenchmark-dev 2>/dev/null || echo '?')"
  echo "- Command: \`${command[*]/#--ombrix_report=*/--ombrix_report=FILE}\` (the runner adds seven interleaved repetitions of at least 0.1 s each unless told otherwise, the rows in a pass of their own first)"
  echo
  echo "## Comparison rows"
  echo
  echo "Each row runs ours and its peer on the same data in the same process. Figures are medians of the"
  echo "repetitions, per iteration; ratio is how many times faster we are (goal ≥) or what we cost against"
  echo "the peer (goal ≤). Noise is half the spread between a side's fastest and slowest repetition."
  echo "A row whose benchmarks did not run shows as missing."
  echo
  cat "$tmp/rows.md"
  echo
  echo "## How the peers are timed"
  echo
  echo "- Copies: \`BltFast\` on the display's surfaces; memcpy row by row between the same surfaces; SDL_BlitSurface"
  echo "  between SDL surfaces of SDL's own allocation holding the same pixels (blend mode none, SDL_SetColorKey for keyed rows)."
  echo "  The plain tile row against SDL lays the tiles on 16-byte-aligned rows, where SDL takes its non-temporal"
  echo "  copy path; \`tiles_game_layout_32\` is the game's own layout (sheet tiles at 22k + 1), where SDL uses memcpy."
  echo "- Mix: SDL_mixer on SDL's dummy audio driver; the time from its music hook (first in its mixing callback) to"
  echo "  its post-mix hook (last) is one callback's channel mix, scaled to the 1024 frames our side mixes per iteration."
  echo "  SDL_mixer converts every chunk to 44100 Hz stereo when loading; the kit resamples each voice as it mixes."
  echo "- Present: both sides on SDL's dummy video driver with the software renderer, one present per 60 Hz refresh;"
  echo "  ours is the pump pass that uploads and presents the changed primary, the peer SDL_UpdateTexture,"
  echo "  SDL_RenderCopy and SDL_RenderPresent of the same frame."
  echo "- \`key_to_present_latency\`: an SDL key event pushed at a random moment, a game loop polling its messages"
  echo "  every millisecond that redraws on the key, until the present that shows it (median over 40 presses). Its limit"
  echo "  is the median the pump gave before it rested between the game's questions (8.15 ms on this machine) plus 1 ms."
  echo "- \`cpu_intro_2x\`, \`cpu_menu_2x\`, \`cpu_help_2x\`, \`cpu_game_2x\`: the shipped program from a copy of its game"
  echo "  directory on an X server of its own (Xvfb, 1280x1024, so the window is 1280x960 at scale 2, as the notes check)"
  echo "  with SDL's dummy audio driver, driven by xdotool: the intro for 1.5 s, then Escape; the menu and help for 2.5 s"
  echo "  each; a game for 6 s, steered with held and tapped keys, soft and hard drops and Control. The figure is the CPU"
  echo "  time of every thread of the program (the scheduler's own count) per second of wall time, so 10 ms is 1 % of one"
  echo "  core; the X server is not counted. The game's peer is Debian's Quadrapassel (package quadrapassel), whole"
  echo "  process, on an X server of its own at the same size, started with its play button and played the same blind way"
  echo "  in the same seconds (its figure before its game is in the notes); the intro is held against our game of the same"
  echo "  run; the menu and help have no peer and keep a fixed limit. Without Xvfb, xdotool or Quadrapassel the rows that"
  echo "  need them are missing. The game is played blind: whether a row was cleared or a bomb scored shows in the notes."
  echo "- \`mix_32_voices_1024_frames\`: the mix of the SDL_mixer row alone, as a figure: 1024 frames are 23.2 ms of sound."
  echo "- \`delay_accuracy\`: five Delay(200) and thirty Delay(10) started at unrelated moments, on the real back end"
  echo "  without a window; the figure is the worst difference from the asked length, median of five runs."
  echo
  echo "## Memory"
  echo
  echo "Resident memory of a test-mode game run (\`ombrix_memory --games=6 --levels=4\`: six games in a row, each"
  echo "played by the whole-program tests' player to level 4 (or until it loses), then Escape), in the same process as its harness:"
  echo
  echo '```'
  cat "$tmp/memory.txt" 2>/dev/null || echo "not measured"
  echo '```'
  echo
  echo "\"Before the program\" is the process with its libraries loaded and nothing of the game made yet; the game adds"
  echo "its surfaces, frame buffers and samples on top. The harness keeps no log lines here; what little still rises"
  echo "from game to game (tens of KiB a game) is consistent with the test back end's record of the player's scripted key events,"
  echo "and the heap in use stays flat over 500 games (see docs/reliability.md, the soak). After the first game,"
  echo "level changes add nothing measurable."
  if [[ -s "$tmp/web.md" ]]; then
    echo
    cat "$tmp/web.md"
  fi
} > "$doc"
echo
echo "wrote $doc"
