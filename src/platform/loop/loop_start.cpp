// SPDX-License-Identifier: GPL-2.0-or-later
// The loop's start-up: it fills in the hooks through which the core and the devices reach the rest,
// the pump and the pause, before main() runs. The hooks' table names ombrix_loop_started, so every
// program that links the hooks links this file too.
#include "platform/core/core_loop_hooks.h"
#include "platform/core/core_test_mode.h"
#include "platform/display/display_internal.h"
#include "platform/input/input_key_state.h"
#include "platform/input/input_mouse_internal.h"
#include "platform/sound/sound_kit_internal.h"
#include "platform/loop/loop_pause_internal.h"
#include "platform/loop/loop_pump.h"
#include "platform/loop/loop_rest.h"

namespace {

void BeforeKeyQuestion(int virtualKey) {
  rest::AskKeyState(virtualKey);
  pausing::Pump();
}

void BeforeMessageQuestion(bool queueEmpty) {
  if (queueEmpty) rest::AskMessage();
  pump::Run();
}

bool Start() {
  for (testmode::BackEndSwitch use : {pump::UseHeadless, rest::UseHeadless, display::UseHeadless, kit::internal::UseHeadless,
                                         mouse::internal::UseHeadless}) testmode::AddBackEndSwitch(use);
  loophooks::Install({pump::Run, BeforeKeyQuestion, pausing::HidesKey, pausing::TakesKeyPress, BeforeMessageQuestion,
                      rest::AskSoundStatus, pausing::Pump, pausing::PausedAnyThread, keystate::ScriptKey,
                      keystate::Reset});
  return true;
}

}  // namespace

extern "C" {
extern const bool ombrix_loop_started;
const bool ombrix_loop_started = Start();
}
