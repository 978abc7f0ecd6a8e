// SPDX-License-Identifier: GPL-2.0-or-later
// The sound room's fixture: the log open, the kit in the test back end and the sound globals as at
// load, before and after each test.
#pragma once

#include "sound/sound_system.h"
#include "unit/logged_fixture.h"
#include "unit/sound_fixture.h"

class SoundRoomTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    testmode::Install();
    ResetSoundGlobals();
  }
  void TearDown() override {
    ResetSoundGlobals();
    testmode::Remove();
    LoggedTest::TearDown();
  }
};
