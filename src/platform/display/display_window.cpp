// The display's window: shows the primary surface scaled by a whole factor with black borders,
// presents from the pump at most once a refresh and only after a change, and never waits for vsync.
#include "platform/display/display_window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/display/display.h"
#include "platform/display/display_internal.h"
#include "platform/display/display_x11.h"
#include "platform/core/core_events.h"
#include "platform/core/core_files.h"
#include "platform/core/core_window.h"
#include "platform/core/core_window_internal.h"

namespace {

constexpr const char* kWindowIcon = "ombrix.bmp";  // in the game directory, drawn by the data generator
constexpr int kDefaultRefreshHz = 60;
constexpr Uint8 kPausedBrightness = 96;  // of 255: the picture while the program is paused

using Clock = std::chrono::steady_clock;

struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureW = 0, textureH = 0;
  int gameW = 0, gameH = 0;  // the display mode: the game's logical size
  IDirectDrawSurface* primary = nullptr;
  bool dirty = false;
  // What changed since the last present, in the primary's pixels; everything when `wholeChanged`.
  RECT changed{};
  bool wholeChanged = false;
  bool keepsPicture = false;  // the renderer's output stays between presents (SDL's software renderer)
  Clock::duration refresh = std::chrono::milliseconds(16);
  Clock::time_point lastPresent{};
  int cursorState = -1;  // SDL_ENABLE or SDL_DISABLE as last applied
  int presents = 0;
  bool listening = false;
  bool dimmed = false;
  // Full screen placed by the display itself (an X server without a window manager), and the
  // window's place to go back to.
  bool coveringByHand = false;
  SDL_Rect windowed{};
  int connection = -1;  // the window's X connection, which a rest watches; -1: none
};
Presenter data;

void MarkAllChanged() {
  data.dirty = true;
  data.wholeChanged = true;
}

// Where the game's picture sits in an output of the given size.
struct Layout {
  double scale = 1.0;
  int x = 0, y = 0, w = 0, h = 0;
};

Layout LayoutFor(int outW, int outH, int gameW, int gameH) {
  Layout layout;
  layout.w = gameW;
  layout.h = gameH;
  if (gameW <= 0 || gameH <= 0 || outW <= 0 || outH <= 0) return layout;
  double scale = std::min(static_cast<double>(outW) / gameW, static_cast<double>(outH) / gameH);
  if (scale >= 1.0) scale = std::floor(scale);  // whole multiples; only a too-small window shrinks
  layout.scale = scale;
  layout.w = static_cast<int>(gameW * scale);
  layout.h = static_cast<int>(gameH * scale);
  layout.x = (outW - layout.w) / 2;
  layout.y = (outH - layout.h) / 2;
  return layout;
}

// The largest whole multiple of the game's size that fits the desktop's usable area.
int WindowFactor(int width, int height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    usable.w = mode.w;
    usable.h = mode.h;
  }
  return std::max(1, std::min(usable.w / width, usable.h / height));
}

Clock::duration RefreshInterval() {
  SDL_DisplayMode mode{};
  int hz = kDefaultRefreshHz;
  const int index = data.window ? SDL_GetWindowDisplayIndex(data.window) : 0;
  if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0) hz = mode.refresh_rate;
  return std::chrono::microseconds(1000000 / hz);
}

bool EnsureTexture(int width, int height) {
  if (data.texture && data.textureW == width && data.textureH == height) return true;
  if (data.texture) SDL_DestroyTexture(data.texture);
  data.texture = SDL_CreateTexture(data.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  data.textureW = data.texture ? width : 0;
  data.textureH = data.texture ? height : 0;
  return data.texture != nullptr;
}

// 32-bit surfaces are the texture's own layout (B, G, R, unused); 3-byte pixels are widened.
bool Upload(const IDirectDrawSurface& surface, const SDL_Rect& area) {
  if (!EnsureTexture(surface.Width(), surface.Height())) return false;
  const int bytes = surface.BytesPerPixel();
  const uint8_t* first = surface.Memory() + static_cast<std::ptrdiff_t>(area.y) * surface.Pitch() + area.x * bytes;
  if (bytes == 4) return SDL_UpdateTexture(data.texture, &area, first, surface.Pitch()) == 0;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(data.texture, &area, &pixels, &pitch) != 0) return false;
  for (int y = 0; y < area.h; ++y) {
    const uint8_t* from = first + static_cast<std::ptrdiff_t>(y) * surface.Pitch();
    uint8_t* to = static_cast<uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < area.w; ++x) {
      std::memcpy(to + 4 * x, from + 3 * x, 3);
      to[4 * x + 3] = 0;
    }
  }
  SDL_UnlockTexture(data.texture);
  return true;
}

// The part of the primary this present shows anew: only what changed where the renderer keeps its
// picture and the scale is whole, so a small change costs a small present.
SDL_Rect PresentedArea(const IDirectDrawSurface& surface, const Layout& layout, bool wholeOutput) {
  const SDL_Rect whole{0, 0, surface.Width(), surface.Height()};
  if (wholeOutput || !data.keepsPicture || layout.scale < 1.0) return whole;
  SDL_Rect changed{data.changed.left, data.changed.top, data.changed.right - data.changed.left,
                   data.changed.bottom - data.changed.top};
  SDL_Rect area{};
  return SDL_IntersectRect(&changed, &whole, &area) ? area : whole;
}

void ApplyCursor() {
  const int wanted = SystemCursorShowCount() < 0 ? SDL_DISABLE : SDL_ENABLE;
  if (wanted == data.cursorState) return;
  SDL_ShowCursor(wanted);
  data.cursorState = wanted;
}

void Present(bool paused) {
  if (data.window == nullptr) return;
  ApplyCursor();
  if (paused != data.dimmed) {
    data.dimmed = !data.dimmed;
    MarkAllChanged();
  }
  if (!data.dirty || data.primary == nullptr || data.primary->IsLocked()) return;
  const Clock::time_point now = Clock::now();
  if (now - data.lastPresent < data.refresh) return;
  data.lastPresent = now;
  const bool wholeOutput = data.wholeChanged;
  data.dirty = false;
  data.wholeChanged = false;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(data.renderer, &outW, &outH);
  const Layout layout = LayoutFor(outW, outH, data.gameW, data.gameH);
  const SDL_Rect area = PresentedArea(*data.primary, layout, wholeOutput);
  if (!Upload(*data.primary, area)) return;
  const bool whole = area.w == data.primary->Width() && area.h == data.primary->Height();
  if (whole) {
    // Black only where the picture does not reach: clearing the whole output first would write
    // every covered pixel twice.
    const SDL_Rect borders[] = {{0, 0, outW, layout.y},
                                {0, layout.y + layout.h, outW, outH - layout.y - layout.h},
                                {0, layout.y, layout.x, layout.h},
                                {layout.x + layout.w, layout.y, outW - layout.x - layout.w, layout.h}};
    SDL_Rect visible[4];
    int count = 0;
    for (const SDL_Rect& border : borders) {
      if (border.w > 0 && border.h > 0) visible[count++] = border;
    }
    if (count > 0) {
      SDL_SetRenderDrawColor(data.renderer, 0, 0, 0, 255);
      SDL_RenderFillRects(data.renderer, visible, count);
    }
  }
  const SDL_Rect target = whole ? SDL_Rect{layout.x, layout.y, layout.w, layout.h}
                                : SDL_Rect{layout.x + static_cast<int>(area.x * layout.scale),
                                           layout.y + static_cast<int>(area.y * layout.scale),
                                           static_cast<int>(area.w * layout.scale),
                                           static_cast<int>(area.h * layout.scale)};
  // Paused, the picture is darkened as it is drawn; the primary itself stays as the game left it.
  const Uint8 brightness = data.dimmed ? kPausedBrightness : 255;
  SDL_SetTextureColorMod(data.texture, brightness, brightness, brightness);
  SDL_RenderCopy(data.renderer, data.texture, &area, &target);
  SDL_RenderPresent(data.renderer);
  ++data.presents;
}

// When the pump must next run for a present: a changed primary waits for the next refresh.
Clock::time_point PresentDue() {
  if (data.window == nullptr || !data.dirty || data.primary == nullptr) return Clock::time_point::max();
  return data.lastPresent + data.refresh;
}

// Where no window manager runs, SDL's full-screen request reaches nobody and SDL then takes the
// window for the size it asked: the picture is drawn for a screen-sized window into the small one.
// There the window is moved over the whole screen and back by itself, which the X server does at once.
void CoverScreenByHand() {
  const int index = SDL_GetWindowDisplayIndex(data.window);
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &screen) != 0) return;
  SDL_GetWindowPosition(data.window, &data.windowed.x, &data.windowed.y);
  SDL_GetWindowSize(data.window, &data.windowed.w, &data.windowed.h);
  SDL_SetWindowPosition(data.window, screen.x, screen.y);
  SDL_SetWindowSize(data.window, screen.w, screen.h);
  SDL_RaiseWindow(data.window);
  data.coveringByHand = true;
}

void UncoverScreenByHand() {
  SDL_SetWindowSize(data.window, data.windowed.w, data.windowed.h);
  SDL_SetWindowPosition(data.window, data.windowed.x, data.windowed.y);
  data.coveringByHand = false;
}

void ToggleFullscreen() {
  if (data.window == nullptr) return;
  const bool full = (SDL_GetWindowFlags(data.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (data.coveringByHand) {
    UncoverScreenByHand();
  } else if (full) {
    SDL_SetWindowFullscreen(data.window, 0);
  } else if (displayx11::Unmanaged(data.window)) {
    CoverScreenByHand();
  } else {
    SDL_SetWindowFullscreen(data.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  data.refresh = RefreshInterval();
  MarkAllChanged();
}

void OnEvent(const SDL_Event& event) {
  if (data.window == nullptr || event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MOVED:
      MarkAllChanged();
      break;
    default:
      break;
  }
}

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

SDL_Renderer* SoftwareRenderer() {
  // The window's own framebuffer, not one drawn through OpenGL again.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(data.window, -1, SDL_RENDERER_SOFTWARE);
}

// The game's icon on the window; without the file the window simply has none.
void SetWindowIcon() {
  SDL_Surface* icon = SDL_LoadBMP(HostPath(kWindowIcon).c_str());
  if (icon == nullptr) return;
  SDL_SetWindowIcon(data.window, icon);
  SDL_FreeSurface(icon);
}

bool CreateWindowAndRenderer(int width, int height) {
  const int factor = WindowFactor(width, height);
  // The desktop shows the game's own main window under its caption.
  data.window = SDL_CreateWindow(window::internal::MainWindowCaption(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, width * factor, height * factor, SDL_WINDOW_SHOWN);
  if (data.window == nullptr) return false;
  data.renderer = SDL_CreateRenderer(data.window, -1, SDL_RENDERER_ACCELERATED);
  if (data.renderer != nullptr && DrawnByTheCpu(data.renderer)) {
    SDL_DestroyRenderer(data.renderer);
    data.renderer = nullptr;
  }
  if (data.renderer == nullptr) data.renderer = SoftwareRenderer();
  SDL_RendererInfo info{};
  data.keepsPicture = data.renderer != nullptr && SDL_GetRendererInfo(data.renderer, &info) == 0 &&
                      std::strcmp(info.name, "software") == 0;
  // After the renderer: a renderer that needs another kind of window makes SDL build the system's
  // window anew.
  SetWindowIcon();
  return data.renderer != nullptr;
}

// SDL falls back to drivers that show nothing when there is no display; for us that is no display.
bool ShowsNothing(const char* driver) {
  constexpr const char* kInvisible[] = {"offscreen", "dummy", "evdev"};
  if (driver == nullptr) return true;
  if (display::internal::InvisibleVideoAccepted()) return false;
  for (const char* name : kInvisible) {
    if (std::strcmp(driver, name) == 0) return true;
  }
  return false;
}

// SDL settled on a driver that shows nothing: what each driver that shows windows said when asked.
std::string WhyNoDisplay() {
  std::string reasons;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || ShowsNothing(driver)) continue;
    if (SDL_VideoInit(driver) == 0) {
      SDL_VideoQuit();
      continue;
    }
    reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  return reasons.empty() ? "no video driver that shows windows" : reasons;
}

}  // namespace

namespace display::internal {

bool StartVideo() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    window::internal::NoteNoDisplay(SDL_GetError());
    return false;
  }
  if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window::internal::NoteNoDisplay(WhyNoDisplay());
    return false;
  }
  return true;
}

void StopVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

bool OpenWindow(int width, int height, int) {
  NoteGameSize(width, height);
  if (data.window == nullptr && !CreateWindowAndRenderer(width, height)) {
    CloseWindow();
    return false;
  }
  if (!data.listening) {
    events::AddEventListener(OnEvent);
    data.listening = true;
  }
  data.connection = displayx11::Connection(data.window);
  data.refresh = RefreshInterval();
  data.cursorState = -1;
  MarkAllChanged();
  data.presents = 0;
  return true;
}

void CloseWindow() {
  data.connection = -1;
  if (data.texture) SDL_DestroyTexture(data.texture);
  if (data.renderer) SDL_DestroyRenderer(data.renderer);
  if (data.window) SDL_DestroyWindow(data.window);
  data.texture = nullptr;
  data.renderer = nullptr;
  data.window = nullptr;
  data.coveringByHand = false;
  data.textureW = data.textureH = 0;
  data.primary = nullptr;
  data.dirty = false;
}

void ShowSurface(IDirectDrawSurface* primary) {
  data.primary = primary;
  MarkAllChanged();
}

void MarkDirty(const RECT* area) {
  if (area == nullptr) {
    MarkAllChanged();
  } else if (area->right > area->left && area->bottom > area->top) {
    data.changed = data.dirty && !data.wholeChanged
                       ? RECT{std::min(data.changed.left, area->left), std::min(data.changed.top, area->top),
                              std::max(data.changed.right, area->right), std::max(data.changed.bottom, area->bottom)}
                       : *area;
    data.dirty = true;
  }
}

void NoteGameSize(int width, int height) {
  data.gameW = width;
  data.gameH = height;
}

}  // namespace display::internal

bool MapWindowPoint(int windowW, int windowH, int gameW, int gameH, int windowX, int windowY, int* gameX,
                    int* gameY) {
  const Layout layout = LayoutFor(windowW, windowH, gameW, gameH);
  int x = static_cast<int>(std::floor((windowX - layout.x) / layout.scale));
  int y = static_cast<int>(std::floor((windowY - layout.y) / layout.scale));
  bool inside = true;
  if (gameW > 0 && gameH > 0) {
    inside = x >= 0 && y >= 0 && x < gameW && y < gameH;
    x = std::clamp(x, 0, gameW - 1);
    y = std::clamp(y, 0, gameH - 1);
  }
  if (gameX) *gameX = x;
  if (gameY) *gameY = y;
  return inside;
}

double WindowScale(int windowW, int windowH, int gameW, int gameH) {
  return LayoutFor(windowW, windowH, gameW, gameH).scale;
}

bool DisplayWindowToGame(int windowX, int windowY, int* gameX, int* gameY) {
  int w = 0, h = 0;
  if (data.window) SDL_GetWindowSize(data.window, &w, &h);
  return MapWindowPoint(w, h, data.gameW, data.gameH, windowX, windowY, gameX, gameY);
}

double DisplayScale() {
  int w = 0, h = 0;
  if (data.window) SDL_GetWindowSize(data.window, &w, &h);
  return WindowScale(w, h, data.gameW, data.gameH);
}

int DisplayPresentCount() { return data.presents; }

bool DisplayWindowOpen() { return data.window != nullptr; }
void DisplayPresent(bool paused) { Present(paused); }
void DisplayToggleFullscreen() { ToggleFullscreen(); }
std::chrono::steady_clock::time_point DisplayPresentDue() { return PresentDue(); }
int DisplayConnection() { return data.connection; }
