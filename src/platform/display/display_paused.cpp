// SPDX-License-Identifier: GPL-2.0-or-later
// The word a paused game shows over its dimmed picture, read beside the window's icon.
#include <SDL.h>

#include "platform/core/core_files.h"
#include "platform/display/display_window_internal.h"

namespace display::presenter {
namespace {
constexpr const char* kPausedWord = "paused.bmp";  // in the game directory, drawn by the data generator
}

// Without the file (or a renderer that takes no texture of it) the pause only dims.
void LoadPausedWord() {
  SDL_Surface* word = SDL_LoadBMP(HostPath(kPausedWord).c_str());
  if (word == nullptr) return;
  data.pausedWord = SDL_CreateTextureFromSurface(data.renderer, word);
  if (data.pausedWord != nullptr) {
    SDL_SetTextureBlendMode(data.pausedWord, SDL_BLENDMODE_BLEND);
    data.pausedW = word->w;
    data.pausedH = word->h;
  }
  SDL_FreeSurface(word);
}

void ForgetPausedWord() {
  if (data.pausedWord) SDL_DestroyTexture(data.pausedWord);
  data.pausedWord = nullptr;
  data.pausedW = data.pausedH = 0;
}

// Over the picture's middle at the picture's own scale, so it sits where it would in the game's
// 640 by 480.
void DrawPausedWord(const Layout& layout) {
  if (data.pausedWord == nullptr) return;
  const int w = static_cast<int>(data.pausedW * layout.scale);
  const int h = static_cast<int>(data.pausedH * layout.scale);
  const SDL_Rect target{layout.x + (layout.w - w) / 2, layout.y + (layout.h - h) / 2, w, h};
  SDL_RenderCopy(data.renderer, data.pausedWord, nullptr, &target);
}

}  // namespace display::presenter
