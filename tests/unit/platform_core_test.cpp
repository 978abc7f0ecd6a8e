// The platform core: the generator's sequence, the virtual clock, the key script and the message queue.
#include <gtest/gtest.h>

#include "platform/input/input_keys.h"
#include "platform/system/system_clock.h"
#include "platform/system/system_files.h"
#include "platform/system/system_pump.h"
#include "platform/system/system_rand.h"
#include "platform/system/system_test_mode.h"
#include "platform/system/system_window.h"

namespace {

TEST(Rand, GivesTheOriginalRuntimeSequenceFromAFreshStart) {
  testmode::Scope scope;  // resets the generator
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(Rand(), value);
}

TEST(VirtualClock, AdvancesByItsStepAtEachQuery) {
  testmode::Scope scope({.clockStart = 1000, .clockStep = 5});
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetTickCount(), 1005u);
  testmode::AdvanceClock(100);
  EXPECT_EQ(testmode::Now(), 1110u);
}

TEST(VirtualClock, WrapsWithUnsignedDifferences) {
  testmode::Scope scope({.clockStart = 0xFFFFFFFEu, .clockStep = 1});
  const uint32_t first = GetTickCount();
  GetTickCount();
  GetTickCount();
  EXPECT_EQ(GetTickCount() - first, 3u);
}

TEST(KeyScript, KeysGoDownAndUpAtTheirTimes) {
  testmode::Scope scope({.clockStart = 0, .clockStep = 1});
  testmode::SetKeyScript({{10, VK_LEFT, true}, {20, VK_LEFT, false}});
  EXPECT_FALSE(KeyDown(VK_LEFT));
  while (GetTickCount() < 10) {
  }
  EXPECT_TRUE(KeyDown(VK_LEFT));
  EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_LEFT)) & kKeyHeldBit, kKeyHeldBit);
  while (GetTickCount() < 20) {
  }
  EXPECT_FALSE(KeyDown(VK_LEFT));
  EXPECT_FALSE(KeyDown(0x41));  // a key nobody scripted
}

LRESULT RecordingProc(HWND, uint32_t message, WPARAM wParam, LPARAM) {
  if (message == WM_CHAR && wParam == VK_ESCAPE) PostQuitMessage(0);
  return 0;
}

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
  EXPECT_TRUE(TranslateMessage(&message));
  DispatchMessageA(&message);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CHAR);
  DispatchMessageA(&message);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, AQuitRequestIsNotHeldBackByWaitingKeyPresses) {
  testmode::Scope scope;
  ASSERT_NE(MakeWindow(), nullptr);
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
  pump::RequestClose();
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CLOSE);
  DefWindowProcA(message.hwnd, message.message, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(pump::CloseRequested());
}

TEST(MessageBox, IsRecordedInTestMode) {
  testmode::Scope scope;
  MessageBoxA(nullptr, "Could not\nstart", nullptr, MB_OK | MB_ICONSTOP);
  ASSERT_EQ(testmode::MessageBoxes().size(), 1u);
  EXPECT_EQ(testmode::MessageBoxes()[0], "Could not\nstart");
}

TEST(FileNames, BackslashesBecomeSlashes) {
  EXPECT_EQ(HostPath("data\\vexlin.log"), "data/vexlin.log");
  EXPECT_EQ(HostPath("title.pcx"), "title.pcx");
}

}  // namespace
