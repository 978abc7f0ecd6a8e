// SPDX-License-Identifier: GPL-2.0-or-later
// The level's screen composed from its pictures and the playfield, and put up: a new level's look.
#include "common/globals.h"
#include "common/log.h"
#include "graphics/draw.h"
#include "graphics/surface_ops.h"

namespace {

constexpr const char* kMissingGameFileText =
    "Could not find game file. Game installation is corrupted.\nPlease reinstall game.";

}  // namespace

int CDraw::ShowLevel() {
  LogPrintf("Loading new level..");
  if (!surfaceops::DecodeInto(*this, kSecondary, backgroundFile, 0, 0)) {
    ErrorText = kMissingGameFileText;
    LogPrintf("Error loading pcx in method ShowLevel.:");
    return 0;
  }
  surfaceops::Copy(*this, kSecondary, kBackBuffer, nullptr, nullptr);
  if (!surfaceops::DecodeInto(*this, kSecondary, frameFile, 0, 0)) {
    ErrorText = kMissingGameFileText;
    LogPrintf("Error loading pcx in method ShowLevel.:");
    return 0;
  }
  surfaceops::Copy(*this, kSecondary, kBackBuffer, nullptr, nullptr, 1, 0, 0);
  surfaceops::Copy(*this, kBackBuffer, kSecondary, nullptr, nullptr);  // the clean level picture
  DrawPlayfield();
  surfaceops::Copy(*this, kBackBuffer, kPrimary, nullptr, nullptr);
  LogPrintf("level loaded");
  return 1;
}
