// SPDX-License-Identifier: GPL-2.0-or-later
// The rests' waits in the page: each wait sleeps through emscripten, which hands the browser its turn
// (its events, its drawing, the sound), then runs what came due meanwhile: the video's timers and
// the keeping of the player's files.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>

#include "platform/core/core_files_web.h"
#include "platform/loop/loop_rest_source.h"
#include "platform/video/vfw_timer_web.h"

namespace rest {
namespace {

// The longest single sleep of a wait on input: the browser's events arrive only between sleeps.
constexpr auto kInputSlice = std::chrono::milliseconds(4);

void SleepFor(Clock::duration d) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  emscripten_sleep(static_cast<unsigned>(std::max<long long>(ms, 0)));
  vfwtimer::RunDue();
  keep::KeepChangedFiles();
}

}  // namespace

bool WatchesWindowInput() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool WaitOnWindowInput(Clock::duration longest) {
  const Clock::time_point until = Clock::now() + longest;
  for (;;) {
    const Clock::time_point now = Clock::now();
    SleepFor(std::min<Clock::duration>(until - now, kInputSlice));
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    if (Clock::now() >= until) return false;
  }
}

void SleepTo(Clock::time_point until) {
  const Clock::time_point now = Clock::now();
  SleepFor(until > now ? until - now : Clock::duration::zero());
}

}  // namespace rest
