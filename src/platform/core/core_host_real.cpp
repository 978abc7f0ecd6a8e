// SPDX-License-Identifier: GPL-2.0-or-later
// The core's real back end: the steady clock, SDL's message box (or standard error), and the places
// found from the program's own file.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/core_clock.h"
#include "platform/core/core_host.h"
#include "platform/core/core_player.h"
#include "platform/core/core_window_internal.h"

namespace host {
namespace {

constexpr Uint32 kHoldSleepMs = 5;  // the pump's passes while the pause holds

void Nothing() {}

// SDL's sleep, which in the page hands the browser its turn (a paused page would freeze otherwise).
void Sleep() { SDL_Delay(kHoldSleepMs); }

// Without a display the text goes to standard error, after one line that says why in SDL's words.
void ShowMessage(const char* text, const char* caption) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption ? caption : "Error", text, nullptr) != 0) {
    const std::string noted = window::internal::NoDisplayReason();
    const std::string reason = noted.empty() ? SDL_GetError() : noted;
    std::fprintf(stderr, "No display to show a message box on (SDL: %s). The message:\n%s\n", reason.c_str(), text);
  }
}

HostPlaces Places() { return FindHostPlaces(ProgramSetting()); }

}  // namespace

const BackEnd kReal{
    .takeTick = SteadyMilliseconds,
    .now = SteadyMilliseconds,
    .keyQuestion = Nothing,
    .holdMoment = Sleep,
    .showMessage = ShowMessage,
    .places = Places,
    .loginName = SystemLoginName,
};

}  // namespace host
