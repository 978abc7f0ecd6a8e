// SPDX-License-Identifier: GPL-2.0-or-later
// One game from the alert to the game-over picture: the samples, the alert, the music, the tick loop
// and the ending.
#include "common/globals.h"
#include "common/log.h"
#include "common/wait.h"
#include "game/game_logic.h"
#include "game/play_sounds.h"
#include "graphics/draw.h"
#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_window.h"
#include "sound/sound_player.h"
#include "sound/sound_system.h"

CGameLogic* GameLogic = nullptr;

namespace {

constexpr int kAlertBlinks = 12;
constexpr int kVoiceBlink = 2;
constexpr uint32_t kBlinkMs = 500;
constexpr uint32_t kGameOverWaitMs = 2500;

struct GameSample {
  int32_t slot;
  const char* fileName;
};
constexpr GameSample kGameSamples[] = {
    {kBlastSlot, kBlastFile}, {kRotateSlot, kRotateFile}, {kHardDropSlot, kHardDropFile}, {kRowSlot, kRowFile}};

bool Elapsed(uint32_t since, uint32_t milliseconds) { return GetTickCount() - since >= milliseconds; }

void StopAlertSounds() {
  if (!StopSlotSample(kAlarmSlot)) LogPrintf("Error stopping alarm sample");
  if (!StopSlotSample(kEventSlot)) LogPrintf("Error stopping voice sample");
}

void FreeAlertSample(int32_t slot) {
  if (!FreeSlotSample(slot)) LogPrintf("Error releasing alert sample");
}

// Down from 25 to 1, a step every 20 ms, then the module goes. A program that is closing stops it at once.
constexpr MusicFade kGameFade = {.lastVolume = 1, .stepMs = 20, .logsFailures = false, .endsOnClose = true};

}  // namespace

MSG CGameLogic::RunGame() {
  if (GlobalSettings.sfx) {
    bool loaded = true;
    for (const GameSample& sample : kGameSamples) loaded = LoadSample(sample.slot, sample.fileName) && loaded;
    if (!loaded) GlobalSettings.sfx = 0;  // for the rest of the run
  }
  RunAlert();
  if (GlobalSettings.music) StartMusic(kGameMusicFile);
  IgnoreHeldKeys();  // a key that cut the alert short does not also move the first piece

  MSG message{};
  for (;;) {
    const uint32_t tickStart = GetTickCount();
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // The desktop's close request ends the game now, not two ticks later.
    if (CloseRequested()) break;
    CheckLevel();
    PresentPiece();
    // The controls' own pauses count against the tick.
    while (!Elapsed(tickStart, static_cast<uint32_t>(tickInterval)) && !CloseRequested()) {
      UpdateActionCam();
      HandleKeys();
    }
    if (CloseRequested()) continue;  // to the check above, after the close message
    if (FallStep()) continue;
    if (LandPiece()) {
      LogPrintf("Game over..:");
      PostQuitMessage(0);  // taken at the next tick's message check
    }
    if (effectPending) RunEffect();
    // Also on the landing that ended the game.
    RollBlockValues();
    NextPiece();
    draw->DrawNextPiece(nextType);
  }

  if (GlobalSettings.music) FadeMusic(kGameFade);
  PlayEventSound(*this, kGameOverFile);
  draw->ShowGameOver();
  IgnoreHeldKeys();  // the Escape that ended the game does not end the picture as well
  const uint32_t shownAt = GetTickCount();
  while (!Elapsed(shownAt, kGameOverWaitMs) && !LeaveKeyDown()) {
  }
  // A bomb still armed at the end leaves its video open; it goes here so every game starts without one.
  draw->ReleaseAviSurface();
  if (GlobalSettings.music) StartMusic(kMenuMusicFile);
  return message;  // the quit message is used up: it ends the game, not the program
}

// The alarm and the voice load whatever the sound setting says; without them the whole alert,
// pictures included, is skipped.
void CGameLogic::RunAlert() {
  if (!LoadSample(kAlarmSlot, kAlarmFile)) return;
  if (!LoadSample(kEventSlot, kVoiceFile)) return;
  draw->ShowPcx("theme1a.pcx", 0, 0);
  draw->LoadPcxToBackBuffer("alert.pcx");
  IgnoreHeldKeys();  // the key that started the game does not cut the alert short

  int frame = 0;
  for (int blink = 0; blink < kAlertBlinks; ++blink) {
    const uint32_t blinkStart = GetTickCount();
    draw->DrawAlertFrame(frame);
    if (blink == kVoiceBlink) PlaySample(kEventSlot, kVoiceRate, kFullVolume);
    // A key held through the alert ends every blink at once (deliberate: the frames rush by).
    while (!Elapsed(blinkStart, kBlinkMs)) {
      if (!SlotSamplePlaying(kAlarmSlot)) PlaySample(kAlarmSlot, kAlarmRate, kAlarmVolume);
      if (LeaveKeyDown()) {
        StopAlertSounds();
        break;
      }
    }
    frame ^= 1;
  }
  while (SlotSamplePlaying(kAlarmSlot)) {
  }

  StopAlertSounds();
  FreeAlertSample(kAlarmSlot);
  FreeAlertSample(kEventSlot);
  draw->ShowPcxTrans("frame1.pcx", 0, 0);
  PlaySample(kBlastSlot, kBlastRate, kFullVolume);
}
