// SPDX-License-Identifier: GPL-2.0-or-later
// Log-off and shut-down on Windows: SDL 2 hands WM_QUERYENDSESSION and WM_ENDSESSION on unseen, so
// the game window's procedure is ours in front of SDL's, and posts the quit SIGTERM gives on Linux.
#include "platform/loop/loop_session.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>


namespace session {
namespace {

WNDPROC sdlProcedure = nullptr;  // SDL's own window procedure, which ours hands every message on to
HWND followed = nullptr;         // the window last put in front of

LRESULT CALLBACK SessionAwareProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && wParam)) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    if (message == WM_QUERYENDSESSION) return TRUE;
  }
  return CallWindowProcW(sdlProcedure, window, message, wParam, lParam);
}

HWND WindowHandle(SDL_Window* window) {
  if (window == nullptr) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
  return info.info.win.window;
}

// Puts our procedure in front of SDL's, once per window.
void Follow(SDL_Window* sdlWindow) {
  const HWND window = WindowHandle(sdlWindow);
  const auto ours = reinterpret_cast<LONG_PTR>(&SessionAwareProcedure);
  if (window == nullptr || GetWindowLongPtrW(window, GWLP_WNDPROC) == ours) return;
  const auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, ours));
  if (sdlProcedure == nullptr) sdlProcedure = previous;
  followed = window;
}

}  // namespace

void OnWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT) Follow(SDL_GetWindowFromID(event.window.windowID));
}

void FollowSessionEnd() {
  // Until a window is followed: the one with the keyboard or the mouse, which a new game window has.
  if (followed != nullptr && IsWindow(followed)) return;
  Follow(SDL_GetKeyboardFocus());
  if (followed == nullptr || !IsWindow(followed)) Follow(SDL_GetMouseFocus());
}

}  // namespace session
