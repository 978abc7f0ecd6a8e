// The platform core: the generator's sequence, the virtual clock, the key script and the message queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/input/input_keys.h"
#include "platform/loop/loop_clock.h"
#include "platform/core/core_files.h"
#include "platform/core/core_rand.h"
#include "platform/core/core_test_mode.h"
#include "platform/core/core_window.h"
#include "support/test_support.h"

namespace {

// These are the first ten values that the Visual C++ runtime's rand() gives when srand() was never
// called. Each Rand() call moves the generator on, so the loop must draw exactly once per expected
// value.
TEST(Rand, GivesTheOriginalRuntimeSequenceFromAFreshStart) {
  testmode::Scope scope;  // resets the generator
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(Rand(), value);
}

// A query returns the present time and then adds the step: 1000, then 1005, which leaves the clock
// at 1010. The jump of 100 comes on top, hence 1110.
TEST(VirtualClock, AdvancesByItsStepAtEachQuery) {
  testmode::Scope scope({.clockStart = 1000, .clockStep = 5});
  EXPECT_EQ(GetTickCount(), 1000u);
  EXPECT_EQ(GetTickCount(), 1005u);
  testmode::AdvanceClock(100);
  EXPECT_EQ(testmode::Now(), 1110u);
}

// The four queries return 0xFFFFFFFE, 0xFFFFFFFF, 0 and 1. In 32-bit unsigned arithmetic 1 -
// 0xFFFFFFFE is 3, so an elapsed time stays right across the wrap as long as both ends are kept
// unsigned.
TEST(VirtualClock, WrapsWithUnsignedDifferences) {
  testmode::Scope scope({.clockStart = 0xFFFFFFFEu, .clockStep = 1});
  const uint32_t first = GetTickCount();
  // This call and the next are made only to move the clock on; their results don't matter.
  GetTickCount();
  GetTickCount();
  EXPECT_EQ(GetTickCount() - first, 3u);
}

TEST(KeyScript, KeysGoDownAndUpAtTheirTimes) {
  testmode::Scope scope({.clockStart = 0, .clockStep = 1});
  testmode::SetKeyScript({{10, VK_LEFT, true}, {20, VK_LEFT, false}});
  EXPECT_FALSE(KeyDown(VK_LEFT));
  // The query in the condition is what moves time on, so the empty body still ends. With a step of
  // 0 this would spin forever. The query that returns 10 leaves the clock at 11, past the scripted
  // press.
  while (GetTickCount() < 10) {
  }
  EXPECT_TRUE(KeyDown(VK_LEFT));
  // In Win32 this call returns a signed 16-bit value whose top bit means held. The cast stops the
  // sign from spreading into the upper bits before the mask is applied.
  EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_LEFT)) & kKeyHeldBit, kKeyHeldBit);
  while (GetTickCount() < 20) {
  }
  EXPECT_FALSE(KeyDown(VK_LEFT));
  EXPECT_FALSE(KeyDown(0x41));  // a key nobody scripted
}

// Reads of one key at virtual times, against a script of its presses and releases.
struct KeyReads {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<testmode::KeyEvent> script;  // all on VK_SPACE
  uint32_t ignoreAt;                       // IgnoreHeldKeys at this time (0: never)
  // No time here may equal a nonzero ignoreAt: the test tells the two kinds of event apart by
  // their time alone, so such a read would turn into another ignore.
  std::vector<uint32_t> readAt;            // reads at these times, in order
  // One answer for each entry of readAt, in the same order; the ignore adds none.
  std::vector<bool> seen;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const KeyReads& c, std::ostream* out) { *out << c.name; }

class KeyReadTest : public testing::TestWithParam<KeyReads> {};

// Reads and the ignore are merged into one timeline and replayed in order. With reads at 15, 30,
// 40, 60 and an ignore at 20, the loop runs 15, 20, 30, 40, 60 and collects four answers.
TEST_P(KeyReadTest, SeesEachPressOnceAndIgnoresKeysHeldAtAScreenChangeUntilReleased) {
  const KeyReads& c = GetParam();
  testmode::Scope scope({.clockStart = 0, .clockStep = 1});
  testmode::SetKeyScript(c.script);
  std::vector<uint32_t> events = c.readAt;
  if (c.ignoreAt != 0) events.push_back(c.ignoreAt);
  // The ignore was added at the end and has to move to its place in time. Without the sort the
  // unsigned subtraction below would wrap and throw the clock far ahead.
  std::sort(events.begin(), events.end());
  std::vector<bool> seen;
  for (uint32_t at : events) {
    // Advancing by the remaining gap, not by the distance between two events, puts the clock on
    // the wanted time even when earlier calls have used up a few ticks.
    testmode::AdvanceClock(at - testmode::Now());
    if (at == c.ignoreAt) {
      IgnoreHeldKeys();
    } else {
      seen.push_back(KeyDown(VK_SPACE));
    }
  }
  EXPECT_EQ(seen, c.seen);
}

// The cases pin down two rules. A press that came and went since the last read still reads down
// once, and several such presses merge into one. A key held at the ignore reads up until its
// release, and that release counts even if no read saw it: ignored at 20, released at 50 and
// pressed again at 51, the key reads down at 60.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReadTest,
    testing::Values(
        KeyReads{"HeldReadsDownAtEveryRead", {{10, VK_SPACE, true}, {50, VK_SPACE, false}}, 0, {20, 30, 40, 60},
                 {true, true, true, false}},
        // A tap of 1 ms between two reads: down once at the next read, then up.
        KeyReads{"TapBetweenTwoReadsReadsDownOnce", {{10, VK_SPACE, true}, {11, VK_SPACE, false}}, 0, {5, 20, 30},
                 {false, true, false}},
        KeyReads{"TwoTapsBetweenTwoReadsReadDownOnce",
                 {{10, VK_SPACE, true}, {11, VK_SPACE, false}, {12, VK_SPACE, true}, {13, VK_SPACE, false}},
                 0,
                 {20, 30},
                 {true, false}},
        KeyReads{"HeldAtAScreenChangeReadsUpUntilReleased", {{10, VK_SPACE, true}, {50, VK_SPACE, false}}, 20,
                 {15, 30, 40, 60}, {true, false, false, false}},
        KeyReads{"PressedAgainAfterTheReleaseReadsDown",
                 {{10, VK_SPACE, true}, {50, VK_SPACE, false}, {70, VK_SPACE, true}, {90, VK_SPACE, false}},
                 20,
                 {30, 60, 80, 100},
                 {false, false, true, false}},
        KeyReads{"ReleasedAndPressedBetweenTwoReadsReadsDown",
                 {{10, VK_SPACE, true}, {50, VK_SPACE, false}, {51, VK_SPACE, true}, {90, VK_SPACE, false}},
                 20,
                 {30, 60},
                 {false, true}},
        // A tap the game never read before the screen changed belongs to the screen before.
        KeyReads{"TapBeforeAScreenChangeIsForgotten", {{10, VK_SPACE, true}, {11, VK_SPACE, false}}, 20, {30},
                 {false}},
        KeyReads{"PressedAfterAScreenChangeReadsDown", {{30, VK_SPACE, true}, {50, VK_SPACE, false}}, 20, {40, 60},
                 {true, false}}),
    [](const testing::TestParamInfo<KeyReads>& info) { return info.param.name; });

// An ordinary held key would read up after IgnoreHeldKeys, but a close request has to survive it,
// or closing during a screen change would be lost. The second read shows that Escape stays down,
// unlike a tap, which reads down only once.
TEST(KeyScript, TheCloseRequestHoldsEscapeThroughAScreenChange) {
  testmode::Scope scope;
  RequestClose();
  IgnoreHeldKeys();
  EXPECT_TRUE(KeyDown(VK_ESCAPE));
  EXPECT_TRUE(KeyDown(VK_ESCAPE));
}

// Only the character form of Escape posts the quit, so a WM_QUIT in the queue proves that the key
// press was both translated and dispatched to this procedure. The comparison works because the
// character code of Escape, 27, equals VK_ESCAPE.
LRESULT RecordingProc(HWND, uint32_t message, WPARAM wParam, LPARAM) {
  if (message == WM_CHAR && wParam == VK_ESCAPE) PostQuitMessage(0);
  return 0;
}

// Callers open a testmode::Scope first. The check on the registration is an EXPECT because
// GoogleTest's ASSERT macros return without a value and can't be used in a function that returns a
// handle. A failed creation is left for the caller to notice.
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
  // Translation leaves this message as it is and queues a separate WM_CHAR, which is why another
  // PeekMessageA is needed to get it.
  EXPECT_TRUE(TranslateMessage(&message));
  // The procedure ignores WM_KEYDOWN, so the next message must be the character and not yet the
  // quit.
  DispatchMessageA(&message);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_CHAR);
  DispatchMessageA(&message);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  // The quit is handed out once; taking it leaves the queue empty.
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

// The 200 presses and releases are queued before the quit, yet the first message taken must be
// WM_QUIT. Otherwise a program that has fallen behind on its input would have to work through the
// backlog before it could end.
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

// Escape yields a WM_KEYDOWN in the test above, while an arrow key shows only in the key state
// that KeyDown reads.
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
  // The message goes straight to the default procedure because RecordingProc returns 0 for
  // WM_CLOSE without passing it on, so dispatching it would leave the window standing.
  DefWindowProcA(message.hwnd, message.message, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  // The request outlives the window, so code that looks later can still learn of it.
  EXPECT_TRUE(CloseRequested());
}

TEST(MessageBox, IsRecordedInTestMode) {
  testmode::Scope scope;
  MessageBoxA(nullptr, "Could not\nstart", nullptr, MB_OK | MB_ICONSTOP);
  // An ASSERT, so that element 0 is not read from an empty list.
  ASSERT_EQ(testmode::MessageBoxes().size(), 1u);
  EXPECT_EQ(testmode::MessageBoxes()[0], "Could not\nstart");
}

TEST(FileNames, BackslashesBecomeSlashes) {
  EXPECT_EQ(HostPath("data\\vexlin.log"), "data/vexlin.log");
  EXPECT_EQ(HostPath("title.pcx"), "title.pcx");
}

// A scratch folder holding data/Theme1BG.pcx, data/levels/Theme1.dat, both a.txt and A.TXT, and
// b.TXT and B.txt (neither named "b.txt").
struct CaseLookup {
  const char* name;
  const char* gameName;
  // Also gives the content to expect, once the path is normalized.
  const char* found;  // the host path opened
};

void PrintTo(const CaseLookup& c, std::ostream* out) { *out << c.name; }

class FileCaseTest : public testing::TestWithParam<CaseLookup> {};

TEST_P(FileCaseTest, FindsThePlainFileWithoutRegardToCaseExactNameFirst) {
  const CaseLookup& c = GetParam();
  testsupport::ScratchDir scratch(false);
  // The names that differ only in case are separate files only where the file system itself tells
  // case apart.
  for (const char* file : {"data/Theme1BG.pcx", "data/levels/Theme1.dat", "a.txt", "A.TXT", "b.TXT", "B.txt"}) {
    testsupport::WriteFile(file, file);  // each file holds its own name
  }
  EXPECT_EQ(MatchFileCase(HostPath(c.gameName)), c.found);
  // HostOpen gets the name as the game writes it, so this checks the conversion and the case
  // search together, apart from the direct call above.
  std::FILE* file = HostOpen(c.gameName, "rb");
  ASSERT_NE(file, nullptr);
  char text[64] = {};
  // One byte less than the buffer is read, so the zero fill always leaves a terminator for the
  // comparison below.
  std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  // Normalizing turns "./data/../data/Theme1BG.pcx" into "data/Theme1BG.pcx", the name that was
  // written into that file.
  EXPECT_EQ(text, std::filesystem::path(c.found).lexically_normal().string());
}

// In byte order 'B' (0x42) comes before 'b' (0x62), so "b.txt", which has no exact match, finds
// B.txt and not b.TXT.
INSTANTIATE_TEST_SUITE_P(
    FileNames, FileCaseTest,
    testing::Values(CaseLookup{"ExactName", "data\\Theme1BG.pcx", "data/Theme1BG.pcx"},
                    CaseLookup{"NameInAnotherCase", "data\\theme1bg.PCX", "data/Theme1BG.pcx"},
                    CaseLookup{"FoldersInAnotherCase", "DATA\\Levels\\THEME1.DAT", "data/levels/Theme1.dat"},
                    CaseLookup{"ExactNameWinsOverAnotherCase", "A.TXT", "A.TXT"},
                    CaseLookup{"OfSeveralMatchesTheFirstInByteOrder", "b.txt", "B.txt"},
                    CaseLookup{"DotFoldersStay", "./data/../data/THEME1BG.pcx", "./data/../data/Theme1BG.pcx"}),
    [](const testing::TestParamInfo<CaseLookup>& info) { return info.param.name; });

TEST(FileNames, WhatMatchesNothingStaysAsWrittenAndIsCreatedThere) {
  testsupport::ScratchDir scratch(false);
  testsupport::WriteFile("data/vexlin.log", "old");
  // The part of the path that exists takes its real case, so "Data" becomes "data"; from the first
  // part without a match on, the text is kept.
  EXPECT_EQ(MatchFileCase("Data/Missing/file.pcx"), "data/Missing/file.pcx");
  EXPECT_EQ(HostOpen("data\\missing.pcx", "rb"), nullptr);
  // Writing: into the folder in whatever case it has, onto the file that exists in another case.
  for (const char* name : {"DATA\\New.log", "Data\\VEXLIN.LOG"}) {
    std::FILE* file = HostOpen(name, "w");
    ASSERT_NE(file, nullptr) << name;
    std::fputs("new", file);
    std::fclose(file);
  }
  EXPECT_EQ(testsupport::ReadFile("data/New.log"), "new");
  EXPECT_EQ(testsupport::ReadFile("data/vexlin.log"), "new");
  // Two entries, New.log and vexlin.log. A third would mean that a VEXLIN.LOG was made beside the
  // old file or that the failed read left a missing.pcx behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), std::filesystem::directory_iterator()), 2);
}

}  // namespace
