// SPDX-License-Identifier: GPL-2.0-or-later
// The sound kit brought up in the test back end for one fuzz input, and taken down after it.
#pragma once
#include <cstddef>

#include "platform/sound/sound_kit.h"
#include "platform/sound/sound_kit_headless.h"
#include "platform/core/core_test_mode.h"

namespace fuzzsupport {

class KitSession {
 public:
  KitSession() {
    up_ = KitStartup() && KitInit() && KitStartBackgroundPlay(0) && KitOpenChannels(kChannels) &&
          KitAllocAutoEffectChannels(kEffectChannels);
  }
  ~KitSession() {
    KitFreeAutoEffectChannels();
    KitCloseChannels();
    KitStopBackgroundPlay();
    KitClose();
  }
  KitSession(const KitSession&) = delete;
  KitSession& operator=(const KitSession&) = delete;

  bool Up() const { return up_; }
  // A short stretch of the mix, in pieces of different sizes.
  static void RenderSome(size_t frames) {
    soundkittest::Render(frames / 3);
    soundkittest::Render(frames - frames / 3);
  }

 private:
  static constexpr int kChannels = 32;
  static constexpr int kEffectChannels = 6;
  testmode::Scope testMode_;
  bool up_ = false;
};

}  // namespace fuzzsupport
