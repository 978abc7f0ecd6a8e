// SPDX-License-Identifier: GPL-2.0-or-later
// The game's sample slots, rates, volumes and sound files as the rules, controls, bomb and loop use
// them, and the one-shot sounds that are loaded into slot 1 just before they play.
#pragma once
#include <cstdint>

class CGameLogic;

// Slots: the alert's alarm and voice, then the sounds loaded at the start of a game.
constexpr int32_t kAlarmSlot = 0;
constexpr int32_t kEventSlot = 1;  // the alert's voice, then each one-shot sound of the game
constexpr int32_t kBlastSlot = 2;  // also played when the alert ends
constexpr int32_t kRotateSlot = 3;
constexpr int32_t kHardDropSlot = 4;
constexpr int32_t kRowSlot = 5;

// Rates as the game plays them: the row, rotate, hard-drop and one-shot sounds at 22025 Hz
// (deliberate, not 22050), the voice at 22050 Hz, the alarm at 11000 Hz and the blast at 11025 Hz.
constexpr int32_t kEffectRate = 22025;
constexpr int32_t kVoiceRate = 22050;
constexpr int32_t kAlarmRate = 11000;
constexpr int32_t kBlastRate = 11025;
constexpr int32_t kFullVolume = 64;
constexpr int32_t kRotateVolume = 50;
constexpr int32_t kAlarmVolume = 40;

constexpr const char* kAlarmFile = "data\\data003.pxd";
constexpr const char* kVoiceFile = "data\\data004.pxd";
constexpr const char* kBombScoredFile = "data\\data005.pxd";
constexpr const char* kBombFiredFile = "data\\data006.pxd";
constexpr const char* kBombInPlayFile = "data\\data007.pxd";
constexpr const char* kBombAgainFile = "data\\data008.pxd";
constexpr const char* kGameOverFile = "data\\data009.pxd";
constexpr const char* kBlastFile = "data\\data010.pxd";
constexpr const char* kRotateFile = "data\\data011.pxd";
constexpr const char* kHardDropFile = "data\\data012.pxd";
constexpr const char* kRowFile = "data\\data013.pxd";

// When sound effects are on: loads the file into slot 1 and plays it at 22025 Hz, full volume.
void PlayEventSound(CGameLogic& game, const char* fileName);
