// SPDX-License-Identifier: GPL-2.0-or-later
// The window's message queue and the message box in test mode.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"
#include "platform/input/input_keys.h"

namespace {

// Asks to quit when Escape arrives as a character and swallows every other message, without
// passing any to the default procedure.
LRESULT RecordingProc(HWND, uint32_t message, WPARAM wParam, LPARAM) {
  if (message == WM_CHAR && wParam == VK_ESCAPE) PostQuitMessage(0);
  return 0;
}

// Registers the class before creating the window, which looks it up by name. The callers check the
// handle, since a fatal assertion cannot be used in a function that returns a value.
HWND MakeWindow() {
  WNDCLASSA windowClass;
  windowClass.lpfnWndProc = RecordingProc;
  windowClass.lpszClassName = "TESTWIN";
  EXPECT_TRUE(RegisterClassA(windowClass));
  return CreateWindowExA(0, "TESTWIN", "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr);
}

TEST(MessageQueue, EscapeBecomesACharacterThatTheProcedureSees) {
  testmode::Scope scope;
  HWND window = MakeWindow();
  ASSERT_NE(window, nullptr);
  testmode::PressKey(VK_ESCAPE);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_KEYDOWN);
  // Translating the key press is what queues the WM_CHAR read next. Dispatching the WM_KEYDOWN
  // itself has no effect in RecordingProc.
  EXPECT_TRUE(TranslateMessage(&message));
  DispatchMessageA(&message);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CHAR);
  DispatchMessageA(&message);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  // The queue is empty again, so one key press led to exactly three messages: key down, character
  // and quit.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, AQuitRequestIsNotHeldBackByWaitingKeyPresses) {
  testmode::Scope scope;
  ASSERT_NE(MakeWindow(), nullptr);
  // Far more key events than the backlog holds, all queued before the quit request, which must
  // still be the first message read.
  for (int i = 0; i < 200; ++i) {
    testmode::PressKey(VK_SPACE);
    testmode::ReleaseKey(VK_SPACE);
  }
  PostQuitMessage(0);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  int waiting = 0;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ++waiting;
  EXPECT_LE(waiting, 64);  // the keyboard backlog is capped
}

TEST(MessageQueue, ArrowKeysPostNothing) {
  testmode::Scope scope;
  ASSERT_NE(MakeWindow(), nullptr);
  testmode::PressKey(VK_LEFT);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, CloseRequestDestroysTheWindowThroughTheDefaultProcedure) {
  testmode::Scope scope;
  HWND window = MakeWindow();
  RequestClose();
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CLOSE);
  // Calls the default procedure directly, because RecordingProc would return 0 for WM_CLOSE and
  // leave the window standing. The close request remains on record after the window is gone.
  DefWindowProcA(message.hwnd, message.message, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(CloseRequested());
}

TEST(MessageBox, IsRecordedInTestMode) {
  testmode::Scope scope;
  // The text must be recorded unchanged, line break included, even with no owner window and no
  // title.
  MessageBoxA(nullptr, "Could not\nstart", nullptr, MB_OK | MB_ICONSTOP);
  ASSERT_EQ(testmode::MessageBoxes().size(), 1u);
  EXPECT_EQ(testmode::MessageBoxes()[0], "Could not\nstart");
}

}  // namespace
