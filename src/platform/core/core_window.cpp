// SPDX-License-Identifier: GPL-2.0-or-later
// The game's logical window: classes, windows and their procedures, the thread's message queue,
// the message box and the system cursor's show count.
#include "platform/core/core_window.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core_host.h"
#include "platform/core/core_keys.h"
#include "platform/core/core_loop_hooks.h"
#include "platform/core/core_test_mode_internal.h"
#include "platform/core/core_window_internal.h"

// Keeps windows, their classes and the message queues in memory and passes messages between them.
// A new window copies its class's procedure; PeekMessageA hands out posted messages, then a quit
// request, then key presses, and DispatchMessageA calls the procedure. TranslateMessage, called
// between the two, may put a character message ahead of the rest. A close request is one more
// posted message, which the default procedure answers by destroying the window.
struct Window {
  std::string className;
  std::string caption;
  WNDPROC procedure = nullptr;
  uint32_t style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  // Destroyed windows are marked, not freed, so IsWindow can still find the handle and answer
  // false.
  bool alive = true;
  bool visible = false;
};

namespace {

struct RegisteredClass {
  std::string name;
  WNDPROC procedure;
  uint32_t style;
};

// Keyboard messages wait behind everything else and are capped, so a backlog of key presses from
// the screens that never read the queue cannot hold back a quit request.
constexpr size_t kMaxInputMessages = 64;

struct State {
  std::vector<RegisteredClass> classes;
  std::vector<std::unique_ptr<Window>> windows;  // kept until reset: handles stay valid
  std::deque<MSG> posted;                        // posted messages (WM_CHAR, WM_CLOSE, ...)
  std::deque<MSG> input;                         // WM_KEYDOWN from the keyboard
  bool quitPosted = false;
  int quitCode = 0;
  int cursorCount = 0;
  std::string noDisplay;  // see window::internal::NoteNoDisplay
  bool closeRequested = false;
};
State data;

const RegisteredClass* FindClass(const char* name) {
  for (const RegisteredClass& c : data.classes) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// The one way to a window's procedure. A null, unknown or destroyed window gets no call and the
// answer is 0, so messages still queued for a destroyed window are harmlessly dropped.
LRESULT Send(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(window) || window->procedure == nullptr) return 0;
  return window->procedure(window, message, wParam, lParam);
}

// For these three keys the key code equals the character code (27, 13 and 32), which lets
// TranslateMessage pass the code on unchanged as WM_CHAR.
bool MakesCharacter(int virtualKey) {
  return virtualKey == VK_ESCAPE || virtualKey == VK_RETURN || virtualKey == VK_SPACE;
}

HWND FirstLiveWindow() {
  for (auto& window : data.windows) {
    if (window->alive) return window.get();
  }
  return nullptr;
}

}  // namespace

// The first registration of a name holds; a second one returns false and changes nothing.
bool RegisterClassA(const WNDCLASSA& windowClass) {
  if (windowClass.lpszClassName == nullptr || windowClass.lpszClassName[0] == '\0' ||
      windowClass.lpfnWndProc == nullptr || FindClass(windowClass.lpszClassName) != nullptr) {
    return false;
  }
  data.classes.push_back({windowClass.lpszClassName, windowClass.lpfnWndProc, windowClass.style});
  return true;
}

HWND CreateWindowExA(uint32_t, const char* className, const char* caption, uint32_t style, int x, int y,
                     int width, int height, HWND, HINSTANCE) {
  if (className == nullptr) return nullptr;
  const RegisteredClass* windowClass = FindClass(className);
  if (windowClass == nullptr) return nullptr;
  auto window = std::make_unique<Window>();
  window->className = className;
  window->caption = caption ? caption : "";
  window->procedure = windowClass->procedure;
  window->style = style;
  window->x = x;
  window->y = y;
  window->width = width;
  window->height = height;
  HWND handle = window.get();
  // The window joins the list before WM_CREATE is sent, since Send drops messages for handles
  // IsWindow cannot find. The unique_ptr keeps its address fixed while the vector grows.
  data.windows.push_back(std::move(window));
  // A procedure answering -1 refuses the window: it stays listed but dead, and the caller gets
  // null.
  if (Send(handle, WM_CREATE, 0, 0) == -1) {
    handle->alive = false;
    return nullptr;
  }
  return handle;
}

LRESULT DefWindowProcA(HWND window, uint32_t message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

bool DestroyWindow(HWND window) {
  if (!IsWindow(window)) return false;
  // WM_DESTROY goes out while the window is still alive; Send would drop it once the flag is
  // cleared.
  Send(window, WM_DESTROY, 0, 0);
  window->alive = false;
  return true;
}

// The result is the earlier visibility, not success.
bool ShowWindow(HWND window, int command) {
  if (!IsWindow(window)) return false;
  const bool wasVisible = window->visible;
  window->visible = command != SW_HIDE;
  return wasVisible;
}

bool IsWindow(HWND window) {
  for (auto& w : data.windows) {
    if (w.get() == window) return w->alive;
  }
  return false;
}

// Right and bottom lie one past the last pixel: x 10 and width 640 give left 10 and right 650.
bool GetWindowRect(HWND window, RECT* rect) {
  if (!IsWindow(window) || rect == nullptr) return false;
  *rect = RECT{window->x, window->y, window->x + window->width, window->y + window->height};
  return true;
}

void BeginPaint(HWND) {}
void EndPaint(HWND) {}

bool PeekMessageA(MSG* message, HWND, uint32_t, uint32_t, uint32_t removeFlag) {
  // The hook is told whether the queue was empty before it ran. It may run the pump, which can add
  // messages, so the queues are looked at only afterwards and a message just added is found in
  // this same call.
  loophooks::Loop().beforeMessageQuestion(data.posted.empty() && !data.quitPosted && data.input.empty());
  std::deque<MSG>* from = nullptr;
  if (!data.posted.empty()) {
    from = &data.posted;
  } else if (data.quitPosted) {
    if (message) *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(data.quitCode), 0, 0};
    // Without PM_REMOVE the quit stays pending and the next call reports it again.
    if (removeFlag & PM_REMOVE) data.quitPosted = false;
    return true;
  } else if (!data.input.empty()) {
    from = &data.input;
  } else {
    return false;
  }
  if (message) *message = from->front();
  if (removeFlag & PM_REMOVE) from->pop_front();
  return true;
}

bool TranslateMessage(const MSG* message) {
  if (message == nullptr || message->message != WM_KEYDOWN) return false;
  const int virtualKey = static_cast<int>(message->wParam);
  if (!MakesCharacter(virtualKey)) return false;
  // The character goes to the front: it is the next message the loop takes, as on the original.
  data.posted.push_front(MSG{message->hwnd, WM_CHAR, static_cast<WPARAM>(virtualKey), 0, message->time});
  return true;
}

LRESULT DispatchMessageA(const MSG* message) {
  if (message == nullptr || message->message == WM_QUIT) return 0;
  return Send(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
  data.quitPosted = true;
  data.quitCode = exitCode;
}

bool PostMessageA(HWND window, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted and queued, but on dispatch it reaches no procedure.
  if (window != nullptr && !IsWindow(window)) return false;
  data.posted.push_back(MSG{window, message, wParam, lParam, 0});
  return true;
}

int MessageBoxA(HWND, const char* text, const char* caption, uint32_t) {
  const char* body = text ? text : "";
  host::Installed().showMessage(body, caption);
  return 1;
}

int ShowCursor(bool show) {
  // The count starts at 0, so one hide gives -1 and a show after it 0.
  data.cursorCount += show ? 1 : -1;
  return data.cursorCount;
}

int SystemCursorShowCount() { return data.cursorCount; }

bool CloseRequested() { return data.closeRequested; }

void RequestClose() {
  // Stays set until ResetWindows, even if the window's procedure ignores WM_CLOSE.
  data.closeRequested = true;
  window::internal::PostCloseToMainWindow();
}

namespace window::internal {

void PostKeyDown(int virtualKey) {
  if (!MakesCharacter(virtualKey)) return;
  HWND window = FirstLiveWindow();
  if (window == nullptr) return;
  // With 64 presses waiting, the oldest gives way, so the newest are kept.
  if (data.input.size() >= kMaxInputMessages) data.input.pop_front();
  data.input.push_back(MSG{window, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0, 0});
}

void PostCloseToMainWindow() {
  if (HWND window = FirstLiveWindow()) PostMessageA(window, WM_CLOSE, 0, 0);
}

void NoteNoDisplay(const std::string& reason) { data.noDisplay = reason; }
const std::string& NoDisplayReason() { return data.noDisplay; }

// The first window created counts, even after it is destroyed; the pointer lasts no longer than
// the next reset.
const char* MainWindowCaption() { return data.windows.empty() ? "" : data.windows.front()->caption.c_str(); }

}  // namespace window::internal

namespace testmode::internal {

// Frees the windows too, so handles given out earlier must not be used after this.
void ResetWindows() { data = State{}; }

}  // namespace testmode::internal
