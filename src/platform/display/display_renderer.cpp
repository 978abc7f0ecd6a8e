// SPDX-License-Identifier: GPL-2.0-or-later
// The window's renderer: SDL's accelerated one, unless its OpenGL is drawn by the CPU, where SDL's
// own software renderer costs several times less.
#include <SDL.h>

#include <cstring>

#include "platform/display/display_window_internal.h"

namespace display::presenter {
namespace {

// OpenGL drawn by the CPU (a virtual X server, a machine without a GPU driver) costs several times
// what SDL's own software renderer does, on several threads.
bool DrawnByTheCpu(SDL_Renderer* renderer) {
  constexpr unsigned kGlRenderer = 0x1F01;
  constexpr const char* kRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"};
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (name == nullptr) return false;
  for (const char* rasteriser : kRasterisers) {
    if (std::strstr(name, rasteriser) != nullptr) return true;
  }
  return false;
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  // The window's own framebuffer, not one drawn through OpenGL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}


}  // namespace

SDL_Renderer* ChooseRenderer(SDL_Window* window, bool* keepsPicture) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer != nullptr && DrawnByTheCpu(renderer)) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
  if (renderer == nullptr) renderer = SoftwareRenderer(window);
  SDL_RendererInfo info{};
  *keepsPicture = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                  std::strcmp(info.name, "software") == 0;
  return renderer;
}

}  // namespace display::presenter
