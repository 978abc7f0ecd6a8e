// SPDX-License-Identifier: GPL-2.0-or-later
// Tracker modules (XM, S3M, IT, MOD) through libopenmpt: checking a file and opening a playing.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/sound_kit_mixer.h"

// True when the bytes are a module of one of the four accepted formats.
bool IsAcceptedModule(const std::vector<uint8_t>& bytes);
// A new playing of the module from its start, looping forever when `loop`; null when the bytes
// do not load.
std::unique_ptr<MusicStream> OpenModuleStream(const std::vector<uint8_t>& bytes, bool loop);
