// SPDX-License-Identifier: GPL-2.0-or-later
// The main menu loop on the headless display with the generated menu pictures: keys and their
// repeat pace, the style switch, the cursor's bounds, pointing, and the help and credits screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/menu.h"
#include "app/mouse.h"
#include "platform/input/input_keys.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/loop/loop_pump.h"
#include "unit/graphics/draw_fixture.h"
#include "platform/core/core_window.h"

namespace {

using mousetest::MouseEvent;

const std::string kMoveSound = "Playing sample nr 1";
const std::string kSelectSound = "Playing sample nr 2";
const std::string kMenuRedrawn = "Finished decoding pcx file : menu02.pcx";
constexpr int32_t kCursorStartX = 20;

// The menu as start-up leaves it: the graphics object with its pictures from the game's archive, the
// mouse set up, the menu drawn. Sounds are switched on but the kit is down, so each play is only
// its log line, which is what the tests count.
class MenuLoopTest : public DrawTest {
 protected:
  void TearDown() override {
    if (MouseDevice) MouseDevice->Release();
    if (DirectInputObject) DirectInputObject->Release();
    ResetMouseGlobals();
    DrawObject = nullptr;
    DrawTest::TearDown();
  }

  void StartMenu(int32_t xres = 640, int32_t yres = 480, bool mouse = true) {
    GlobalSettings.xres = xres;
    GlobalSettings.yres = yres;
    GlobalSettings.sfx = 1;
    const std::filesystem::path archive = std::filesystem::path(OMBRIX_GAME_DIR) / "data" / "vexlin.jf";
    ASSERT_TRUE(std::filesystem::exists(archive)) << "the generated game data";
    std::filesystem::copy_file(archive, Dir() / "data" / "vexlin.jf");
    JfOpenArchive("data\\vexlin.jf");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(draw->LoadCursorImage("curser01.pcx"));
    DrawObject = draw;
    if (mouse) {
      ASSERT_EQ(DirectInputCreate(nullptr, DIRECTINPUT_VERSION_5, &DirectInputObject, nullptr), DI_OK);
      CreateMouse();
      ASSERT_TRUE(MouseEnabled);
    } else {
      MouseEnabled = false;
    }
    // Left of the entries, so that the cursor points at none until a test moves it.
    CursorX = kCursorStartX;
    ASSERT_TRUE(draw->ShowInitialMeny());
    DrawMenu();
    start_ = testmode::Now() + 10;
    mark_ = Mark();
  }

  // Times are relative to the start of the run.
  void Tap(int key, uint32_t at, uint32_t holdMs = 30) const { testmode::TapKey(key, start_ + at, holdMs); }
  void Mouse(std::vector<MouseEvent> events) const {
    for (MouseEvent& event : events) event.time += start_;
    mousetest::SetMouseScript(std::move(events));
  }
  void At(uint32_t at, std::function<void()> action) const { testmode::At(start_ + at, std::move(action)); }
  // Runs the loop until `endMs`, when the desktop's close request makes it choose quit.
  void RunUntil(uint32_t endMs) {
    At(endMs, [] { RequestClose(); });
    RunMenuLoop();
  }

  int Count(const std::string& line) const {
    const std::vector<std::string> lines = LinesSince(mark_);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // The smallest rectangle holding every pixel in which the screen differs from the back buffer,
  // which holds the menu without the cursor; all zero when none does.
  RECT CursorOnScreen() const {
    const std::vector<uint32_t> back = Snapshot(kBackBuffer);
    return Changed(kPrimary, back);
  }

  uint32_t start_ = 0;
  size_t mark_ = 0;
};

// Up and Down, alone or together, tapped or held: where the highlight is at each moment.
struct KeyMove {
  const char* name;
  int startSelection;
  std::vector<int> keys;
  uint32_t holdMs;
  std::vector<int> selectionAt;  // at 100, 300, 500, 700 and 900 ms
  int moveSounds;
};

void PrintTo(const KeyMove& c, std::ostream* out) { *out << c.name; }

class MenuKeyMoveTest : public MenuLoopTest, public testing::WithParamInterface<KeyMove> {};

TEST_P(MenuKeyMoveTest, MovesTheHighlightAndTheCursorEvery200Ms) {
  const KeyMove& c = GetParam();
  MenuSelection = c.startSelection;
  StartMenu();
  for (int key : c.keys) Tap(key, 0, c.holdMs);
  std::vector<int> seen;
  for (uint32_t at = 100; at <= 900; at += 200) At(at, [&seen] { seen.push_back(MenuSelection); });
  RunUntil(1000);
  EXPECT_EQ(seen, c.selectionAt);
  EXPECT_EQ(Count(kMoveSound), c.moveSounds);
  EXPECT_EQ(Count(kSelectSound), 0);
  // The cursor jumped to the row of the entry; its column stayed.
  EXPECT_EQ(CursorX, kCursorStartX);
  EXPECT_EQ(CursorY, 235 + 45 * MenuSelection);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuKeyMoveTest,
    testing::Values(KeyMove{"UpOnTheFirstEntryGoesToTheLast", 0, {VK_UP}, 30, {4, 4, 4, 4, 4}, 1},
                    KeyMove{"DownOnTheLastEntryGoesToTheFirst", 4, {VK_DOWN}, 30, {0, 0, 0, 0, 0}, 1},
                    KeyMove{"HeldDownRepeatsEvery200Ms", 0, {VK_DOWN}, 450, {1, 2, 3, 3, 3}, 3},
                    // One pass moves up, waits, moves down and waits again: 400 ms per pass.
                    KeyMove{"UpAndDownTogetherMoveUpThenDown", 2, {VK_UP, VK_DOWN}, 650, {1, 2, 1, 2, 2}, 4}),
    [](const testing::TestParamInfo<KeyMove>& info) { return info.param.name; });

struct StyleSwitch {
  const char* name;
  int32_t style;
  int key;
  uint32_t holdMs;
  int32_t expected;
  int selectSounds;
};

void PrintTo(const StyleSwitch& c, std::ostream* out) { *out << c.name; }

class MenuStyleTest : public MenuLoopTest, public testing::WithParamInterface<StyleSwitch> {};

TEST_P(MenuStyleTest, SwitchesToTheRemainderOfStylePlusOneAndRepeatsWhileHeld) {
  const StyleSwitch& c = GetParam();
  MenuSelection = kMenuStyle;
  StartMenu();
  GlobalSettings.style = c.style;
  Tap(c.key, 0, c.holdMs);
  RunUntil(1000);
  EXPECT_EQ(GlobalSettings.style, c.expected);
  EXPECT_EQ(Count(kSelectSound), c.selectSounds);
  EXPECT_EQ(MenuSelection, kMenuStyle);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuStyleTest,
                         testing::Values(StyleSwitch{"ZeroGivesOne", 0, VK_RETURN, 30, 1, 1},
                                         StyleSwitch{"OneGivesZero", 1, VK_SPACE, 30, 0, 1},
                                         StyleSwitch{"TwoGivesOne", 2, VK_RETURN, 30, 1, 1},
                                         StyleSwitch{"SevenGivesZero", 7, VK_RETURN, 30, 0, 1},
                                         StyleSwitch{"LargestGivesZero", INT32_MAX, VK_RETURN, 30, 0, 1},
                                         // Held through 0, 200 and 400 ms: three switches, each with the select sound.
                                         StyleSwitch{"HeldEnterSwitchesEvery200Ms", 0, VK_RETURN, 450, 1, 3},
                                         StyleSwitch{"HeldSpaceSwitchesEvery200Ms", 1, VK_SPACE, 650, 1, 4}),
                         [](const testing::TestParamInfo<StyleSwitch>& info) { return info.param.name; });

TEST_F(MenuLoopTest, HeldEnterSwitchesTheStyleAtThe200MsPace) {
  MenuSelection = kMenuStyle;
  StartMenu();
  Tap(VK_RETURN, 0, 450);
  std::vector<int32_t> seen;
  for (uint32_t at = 100; at <= 700; at += 200) At(at, [&seen] { seen.push_back(GlobalSettings.style); });
  RunUntil(800);
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 1, 1}));
}

// Space tapped for 1 ms while the menu waits out its pause after a move: the press is still seen once
// the pause ends, and chooses the entry the move reached.
TEST_F(MenuLoopTest, ATapDuringThePauseAfterAMoveChoosesOnce) {
  MenuSelection = kMenuPlay;
  StartMenu();
  GlobalSettings.style = 0;
  Tap(VK_DOWN, 0, 30);
  Tap(VK_SPACE, 100, 1);
  RunUntil(800);
  EXPECT_EQ(MenuSelection, kMenuStyle);
  EXPECT_EQ(GlobalSettings.style, 1);
  EXPECT_EQ(Count(kSelectSound), 1);
}

// Moving the mouse: the cursor's top-left corner stays within 0 .. size − 17 of the screen.
struct CursorMove {
  const char* name;
  int32_t xres, yres;
  int32_t dx, dy;
  int32_t x, y;
};

void PrintTo(const CursorMove& c, std::ostream* out) { *out << c.name; }

class MenuCursorTest : public MenuLoopTest, public testing::WithParamInterface<CursorMove> {};

TEST_P(MenuCursorTest, StopsWhereTheWholeCursorStaysOnTheScreen) {
  const CursorMove& c = GetParam();
  MenuSelection = kMenuStyle;  // a stray choice would only switch the style
  StartMenu(c.xres, c.yres);
  Mouse({{0, c.dx, c.dy}});
  RunUntil(100);
  EXPECT_EQ(CursorX, c.x);
  EXPECT_EQ(CursorY, c.y);
  // The cursor shows at its new place and nowhere else.
  const RECT shown = CursorOnScreen();
  EXPECT_GE(shown.left, c.x) << Text(shown);
  EXPECT_GE(shown.top, c.y) << Text(shown);
  EXPECT_LE(shown.right, c.x + kCursorSize) << Text(shown);
  EXPECT_LE(shown.bottom, c.y + kCursorSize) << Text(shown);
  EXPECT_LT(shown.left, shown.right) << "the cursor is drawn";
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuCursorTest,
                         testing::Values(CursorMove{"ExactlyToTheBottomRight", 640, 480, 603, 223, 623, 463},
                                         CursorMove{"PastTheBottomRight", 640, 480, 604, 224, 623, 463},
                                         CursorMove{"FarPastTheBottomRight", 640, 480, 100000, 100000, 623, 463},
                                         CursorMove{"PastTheTopLeft", 640, 480, -21, -241, 0, 0},
                                         CursorMove{"LargestMovements", 640, 480, INT32_MAX, INT32_MIN, 623, 0},
                                         CursorMove{"ScreenFromTheSettings", 800, 600, 100000, 100000, 783, 583}),
                         [](const testing::TestParamInfo<CursorMove>& info) { return info.param.name; });

TEST_F(MenuLoopTest, WithTheMouseOffNoCursorIsDrawnPointingDoesNothingAndOnlyKeysChoose) {
  MenuSelection = kMenuStyle;
  StartMenu(640, 480, /*mouse=*/false);
  Mouse({{10, 0, 100}, {20, 0, 0, 0, 0, true}, {60, 0, 0, 0, 0, false}, {100, 0, 0, 1}});
  std::vector<int32_t> styles;
  At(200, [&styles] { styles.push_back(GlobalSettings.style); });
  Tap(VK_SPACE, 300);
  Tap(VK_RETURN, 600);
  At(500, [&styles] { styles.push_back(GlobalSettings.style); });
  RunUntil(900);
  EXPECT_EQ(styles, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(GlobalSettings.style, 0);
  EXPECT_EQ(MenuSelection, kMenuStyle);
  EXPECT_EQ(Count(kMoveSound), 0);
  EXPECT_EQ(Count(kSelectSound), 2);
  EXPECT_EQ(Text(CursorOnScreen()), Text(RECT{}));
  EXPECT_EQ(CursorX, kCursorStartX);
  EXPECT_EQ(CursorY, 240);
}

TEST_F(MenuLoopTest, AfterAFailedReadTheCursorStaysAndPointsAtNothing) {
  MenuSelection = kMenuStyle;
  StartMenu();
  // The read after the movement succeeds, the one after that fails; later movement would point at
  // entry 2.
  Mouse({{100, 10, 0}, {300, 270, 90}});
  At(104, [] { mousetest::FailStep(mousetest::Step::Read); });
  RunUntil(500);
  EXPECT_FALSE(MouseEnabled);
  ASSERT_EQ(MouseState.lX, 10) << "the last good read carried the movement";
  EXPECT_EQ(CursorX, kCursorStartX + 10) << "moved once, not again by the last good read";
  EXPECT_EQ(CursorY, 240);
  EXPECT_EQ(MenuSelection, kMenuStyle);
  EXPECT_EQ(Count("Error polling the D-input mouse device!"), 1);
  EXPECT_EQ(Count(kMoveSound), 0);
}

// Pointing at (x, y) with entry 3 highlighted.
struct Pointing {
  int x, y;
  int selection;  // afterwards
};

class MenuHoverTest : public MenuLoopTest, public testing::WithParamInterface<Pointing> {};

TEST_P(MenuHoverTest, HighlightsTheEntryStrictlyInsideItsRowsAndColumnsWithOneMoveSound) {
  const Pointing& c = GetParam();
  MenuSelection = 3;
  StartMenu();
  MenuHover(c.x, c.y);
  EXPECT_EQ(MenuSelection, c.selection);
  EXPECT_EQ(Count(kMoveSound), c.selection != 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuHoverTest,
                         testing::Values(Pointing{253, 226, 0}, Pointing{387, 259, 0}, Pointing{300, 271, 1},
                                         Pointing{300, 304, 1}, Pointing{300, 349, 2}, Pointing{387, 439, 4},
                                         // The highlighted entry itself, and the gaps and borders around the entries.
                                         Pointing{300, 380, 3}, Pointing{252, 240, 3}, Pointing{388, 240, 3},
                                         Pointing{300, 225, 3}, Pointing{300, 260, 3}, Pointing{300, 265, 3},
                                         Pointing{300, 270, 3}, Pointing{300, 305, 3}, Pointing{300, 440, 3},
                                         Pointing{300, 449, 3}, Pointing{300, 450, 3}, Pointing{200, 330, 3}),
                         [](const testing::TestParamInfo<Pointing>& info) {
                           return "At" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// Pointing at another entry redraws it highlighted, over the cursor that points at it: the cursor is
// drawn again and stays whole on the screen while the mouse rests.
TEST_F(MenuLoopTest, TheCursorStaysShownOverANewlyHighlightedEntry) {
  MenuSelection = kMenuStyle;
  StartMenu();
  Mouse({{0, 280, 90}});  // onto entry 2 at (300, 330)
  RECT shown{};
  At(300, [&] { shown = CursorOnScreen(); });
  RunUntil(400);
  ASSERT_EQ(MenuSelection, 2);
  EXPECT_LT(shown.left, shown.right) << "the cursor is drawn";
  EXPECT_GE(shown.left, 300) << Text(shown);
  EXPECT_GE(shown.top, 330) << Text(shown);
  EXPECT_LE(shown.right, 300 + kCursorSize) << Text(shown);
  EXPECT_LE(shown.bottom, 330 + kCursorSize) << Text(shown);
}

TEST_F(MenuLoopTest, RestingOnAnEntryPlaysTheMoveSoundOnce) {
  MenuSelection = kMenuStyle;
  StartMenu();
  Mouse({{0, 280, 90}, {300, 5, 0}});  // onto entry 2 at (300, 330), then along it
  RunUntil(600);
  EXPECT_EQ(MenuSelection, 2);
  EXPECT_EQ(Count(kMoveSound), 1);
}

// What closes the help and credits pictures, whichever way they were chosen.
enum class Input { None, Wheel, LeftButton, Escape, Space, Enter };

struct PictureCase {
  const char* name;
  int entry;
  Input choose;  // at 0 ms, with the entry highlighted; keys and buttons still held when the picture shows
  Input then;    // at 300 ms
  bool leavesAt300;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class MenuPictureTest : public MenuLoopTest, public testing::WithParamInterface<PictureCase> {
 protected:
  // Keys and buttons are held for 30 ms; the wheel turns one notch.
  void Give(Input input, uint32_t at, std::vector<MouseEvent>* mouse) const {
    switch (input) {
      case Input::None:
        break;
      case Input::Wheel:
        mouse->push_back({at, 0, 0, 1});
        break;
      case Input::LeftButton:
        mouse->push_back({at, 0, 0, 0, 0, true});
        mouse->push_back({at + 30, 0, 0, 0, 0, false});
        break;
      case Input::Escape:
        Tap(VK_ESCAPE, at);
        break;
      case Input::Space:
        Tap(VK_SPACE, at);
        break;
      case Input::Enter:
        Tap(VK_RETURN, at);
        break;
    }
  }
};

// The key or button that chose the picture counts there only once it has been released, so the
// picture stays; whatever closes it does not choose it again in the menu.
TEST_P(MenuPictureTest, StaysUntilEscapeSpaceEnterOrTheLeftButton) {
  const PictureCase& c = GetParam();
  MenuSelection = c.entry;
  StartMenu();
  const std::string picture =
      std::string("Finished decoding pcx file : ") + (c.entry == kMenuHelp ? "help.pcx" : "credits.pcx");
  std::vector<MouseEvent> mouse;
  Give(c.choose, 0, &mouse);
  Give(c.then, 300, &mouse);
  Mouse(mouse);
  int showingsAt200 = 0, redrawsAt200 = 0, redrawsAt500 = 0;
  At(200, [&] {
    showingsAt200 = Count(picture);
    redrawsAt200 = Count(kMenuRedrawn);
  });
  At(500, [&] { redrawsAt500 = Count(kMenuRedrawn); });
  RunUntil(700);  // the close request holds Escape, which closes a picture still up
  EXPECT_EQ(showingsAt200, 1);
  EXPECT_EQ(redrawsAt200, 0) << "still showing";
  EXPECT_EQ(redrawsAt500 > redrawsAt200, c.leavesAt300);
  EXPECT_EQ(Count(picture), 1) << "shown once";
  EXPECT_EQ(Count(kMenuRedrawn), 1) << "followed by the menu";
  EXPECT_EQ(MenuSelection, c.entry);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, MenuPictureTest,
    testing::Values(PictureCase{"HelpWheelDoesNotLeave", kMenuHelp, Input::Wheel, Input::Wheel, false},
                    PictureCase{"HelpEscapeLeaves", kMenuHelp, Input::Wheel, Input::Escape, true},
                    PictureCase{"HelpSpaceLeaves", kMenuHelp, Input::Wheel, Input::Space, true},
                    PictureCase{"HelpLeftButtonLeaves", kMenuHelp, Input::Wheel, Input::LeftButton, true},
                    PictureCase{"HelpChosenWithEnterStays", kMenuHelp, Input::Enter, Input::None, false},
                    PictureCase{"HelpChosenWithEnterLeavesOnEscape", kMenuHelp, Input::Enter, Input::Escape, true},
                    PictureCase{"HelpChosenWithTheButtonStays", kMenuHelp, Input::LeftButton, Input::None, false},
                    PictureCase{"HelpChosenWithTheButtonLeavesOnIt", kMenuHelp, Input::LeftButton, Input::LeftButton, true},
                    PictureCase{"CreditsWheelDoesNotLeave", kMenuCredits, Input::Wheel, Input::Wheel, false},
                    PictureCase{"CreditsEnterLeaves", kMenuCredits, Input::Wheel, Input::Enter, true},
                    PictureCase{"CreditsChosenWithSpaceStays", kMenuCredits, Input::Space, Input::None, false},
                    PictureCase{"CreditsChosenWithSpaceLeavesOnSpace", kMenuCredits, Input::Space, Input::Space, true}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

}  // namespace
