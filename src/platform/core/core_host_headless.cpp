// SPDX-License-Identifier: GPL-2.0-or-later
// The core's headless back end: the virtual clock, recorded message boxes, the working directory
// (or the places a test's setting gives).
#include "platform/core/core_files_internal.h"
#include "platform/core/core_host.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_test_mode_internal.h"

namespace host {
namespace {

uint32_t TakeTick() { return testmode::internal::TakeTick(); }
void Step() { testmode::internal::TakeTick(); }
void Moment() { testmode::AdvanceClock(1); }
void Record(const char* text, const char*) { testmode::internal::RecordMessageBox(text); }

HostPlaces Places() {
  const HostSetting* setting = files::internal::TestSetting();
  return setting != nullptr ? FindHostPlaces(*setting) : HostPlaces{};
}

std::string TestPlayer() { return "player"; }

}  // namespace

const BackEnd kHeadless{
    .takeTick = TakeTick,
    .now = testmode::Now,
    .keyQuestion = Step,
    .holdMoment = Moment,
    .showMessage = Record,
    .places = Places,
    .loginName = TestPlayer,
};

}  // namespace host
