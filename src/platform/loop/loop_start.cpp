// SPDX-License-Identifier: GPL-2.0-or-later
// The platform's start-up list: the loop's hooks, the back-end slots, the resets and the devices'
// listeners, each signed up here and nowhere else.
#include "platform/loop/loop_start.h"

#include "platform/core/core_events.h"
#include "platform/core/core_files_internal.h"
#include "platform/core/core_host.h"
#include "platform/core/core_kept_files.h"
#include "platform/core/core_loop_hooks.h"
#include "platform/core/core_test_mode.h"
#include "platform/display/display_internal.h"
#include "platform/display/display_window.h"
#include "platform/input/input_gamepad.h"
#include "platform/input/input_key_names.h"
#include "platform/input/input_key_state.h"
#include "platform/input/input_mouse_internal.h"
#include "platform/loop/loop_pause_internal.h"
#include "platform/loop/loop_pump.h"
#include "platform/loop/loop_rest.h"
#include "platform/sound/sound_kit_internal.h"
#if defined(_WIN32)
#include "platform/loop/loop_session.h"
#endif

namespace {

void BeforeKeyQuestion(int virtualKey) {
  rest::AskKeyState(virtualKey);
  pausing::Pump();
}

void BeforeMessageQuestion(bool queueEmpty) {
  if (queueEmpty) rest::AskMessage();
  pump::Run();
}

constexpr loophooks::Hooks kLoopHooks{
    .runPump = pump::Run,
    .beforeKeyQuestion = BeforeKeyQuestion,
    .hidesKey = pausing::HidesKey,
    .takesKeyPress = pausing::TakesKeyPress,
    .beforeMessageQuestion = BeforeMessageQuestion,
    .beforeSoundStatus = rest::AskSoundStatus,
    .whileOutputHeld = pausing::Pump,
    .pausedAnyThread = pausing::PausedAnyThread,
    .scriptKey = keystate::ScriptKey,
    .windowToGame = DisplayWindowToGame,
    .movePointer = DisplayMovePointer,
};

// The back-end slots test mode swaps, in the order it swaps them.
constexpr testmode::BackEndSwitch kBackEndSwitches[] = {
    host::UseHeadless,    pump::UseHeadless,           rest::UseHeadless,
    display::UseHeadless, kit::internal::UseHeadless, mouse::internal::UseHeadless,
};

// The resets of what is not a device below, in the order they run (after the core's own: the
// generator and the windows); the devices' own resets follow, in the devices' order.
constexpr testmode::ResetHook kResets[] = {
    keystate::Reset,
    kit::internal::ResetForTests,
    display::internal::ResetSwitches,
    ForgetNamedKeys,
    ForgetKeyPress,
    files::internal::ForgetPlaces,
    files::internal::ResetTestSetting,
    keptfiles::internal::ResetTestSteps,
};

// The devices that hear every SDL event and every test tick, in the order they hear them.
const events::DeviceHooks* const kDevices[] = {&pausing::kDevice, &gamepad::kDevice, &mouse::internal::kDevice};

// Listeners of one system alone.
#if defined(_WIN32)
constexpr events::EventListener kSystemListeners[] = {session::OnWindowEvent};
#endif

}  // namespace

void StartPlatform() {
  static bool started = false;
  if (started) return;
  started = true;
  loophooks::Install(kLoopHooks);
  for (testmode::BackEndSwitch use : kBackEndSwitches) testmode::AddBackEndSwitch(use);
  for (testmode::ResetHook reset : kResets) testmode::AddResetHook(reset);
  for (const events::DeviceHooks* device : kDevices) events::Listen(*device);
#if defined(_WIN32)
  for (events::EventListener listener : kSystemListeners) events::AddEventListener(listener);
#endif
}
