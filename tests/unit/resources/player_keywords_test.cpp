// SPDX-License-Identifier: GPL-2.0-or-later
// The player's keywords in the settings file: each one good, bad and absent, the keys the menu and
// the platform keep, and two actions on one key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/player_settings.h"
#include "platform/input/input_key_names.h"
#include "resources/settings.h"
#include "unit/logged_fixture.h"

namespace {

// Feeds small settings files to the parser and checks two results together: what the global
// PlayerSettings holds afterwards and which lines were logged. Most tests go through Parse, which
// writes the file, runs the parser and returns the log lines for the keywords under test; one test
// asks the key-name lookup directly. PlayerSettings is shared state, so the table-driven tests put
// it back to its defaults before each parse, while the tests that parse once do not reset it
// themselves.
class PlayerKeywordsTest : public LoggedTest {
 protected:
  void TearDown() override {
    ForgetNamedKeys();
    // An override replaces the base teardown, so it has to be called by hand, and last, after this
    // class's own cleanup.
    LoggedTest::TearDown();
  }
  // The lines between the parse's two banners.
  std::vector<std::string> Parse(const std::string& lines) {
    // The logging line comes first because the message it logs is where the search below starts.
    // An empty argument still gives a complete file, so the absent cases are parsed like the
    // others.
    testsupport::WriteFile(Dir() / "vexlin.cfg", "logging 1\n" + lines + "\nend\n");
    // Taken before the parse, so that the lines of earlier Parse calls in the same test stay out
    // of the result.
    const size_t mark = Mark();
    EXPECT_EQ(ParseGlobalSettings("vexlin.cfg"), 1);
    const std::vector<std::string> read = LinesSince(mark);
    const auto first = std::find(read.begin(), read.end(), "Logging set to  : 1");
    const auto last =
        std::find(read.begin(), read.end(), "-----------------**** FINISHED PARSING GLOBAL SETTINGS ****-----------------");
    // With no opening line there is nothing to step past, so a placeholder is returned that
    // matches no expected list; an empty list would pass for a silent parse. If only the closing
    // banner is absent, last is the end and all remaining lines are returned.
    if (first == read.end() || last < first) return {"(no parse)"};
    return std::vector<std::string>(first + 1, last);
  }
};

struct NumberCase {
  const char* what;
  const char* text;  // empty: the keyword is absent
  // A pointer to member, so one loop can check whichever setting the row names.
  int32_t PlayerSettingsData::*setting;
  int32_t expected;
  const char* line;  // empty: none
};

TEST_F(PlayerKeywordsTest, EachNumberIsStoredWhenGoodAndLoggedAndIgnoredWhenBad) {
  // The bad values sit on different edges: 65 is one above the range, -1 is below it, 170ms has
  // text after its digits, and 99999999999 does not fit in 32 bits. Each expects the same value as
  // the absent row, 64 or 0.
  const NumberCase cases[] = {
      {"music good", "musicvolume 40", &PlayerSettingsData::musicVolume, 40, "Music volume : 40"},
      {"music silent", "musicvolume 0", &PlayerSettingsData::musicVolume, 0, "Music volume : 0"},
      {"music too loud", "musicvolume 65", &PlayerSettingsData::musicVolume, 64,
       "Bad value for musicvolume : 65 (a whole number 0 to 64) - ignored"},
      {"music in words", "musicvolume loud", &PlayerSettingsData::musicVolume, 64,
       "Bad value for musicvolume : loud (a whole number 0 to 64) - ignored"},
      {"music absent", "", &PlayerSettingsData::musicVolume, 64, ""},
      {"effects good", "sfxvolume 32", &PlayerSettingsData::sfxVolume, 32, "Effects volume : 32"},
      {"effects negative", "sfxvolume -1", &PlayerSettingsData::sfxVolume, 64,
       "Bad value for sfxvolume : -1 (a whole number 0 to 64) - ignored"},
      {"effects absent", "", &PlayerSettingsData::sfxVolume, 64, ""},
      {"repeat good", "repeatdelay 170", &PlayerSettingsData::repeatDelay, 170, "Repeat delay : 170 ms"},
      {"repeat with its unit", "repeatdelay 170ms", &PlayerSettingsData::repeatDelay, 0,
       "Bad value for repeatdelay : 170ms (a whole number 0 to 1000) - ignored"},
      {"repeat too long", "repeatdelay 99999999999", &PlayerSettingsData::repeatDelay, 0,
       "Bad value for repeatdelay : 99999999999 (a whole number 0 to 1000) - ignored"},
      {"repeat absent", "", &PlayerSettingsData::repeatDelay, 0, ""},
  };
  for (const NumberCase& c : cases) {
    // Without a fresh start, the 64 expected after "musicvolume 65" could be hidden by the 0 that
    // the row before it stored.
    PlayerSettings = PlayerSettingsData{};
    const std::vector<std::string> lines = Parse(c.text);
    EXPECT_EQ(PlayerSettings.*(c.setting), c.expected) << c.what;
    // The whole list is compared, so an extra line fails too. A row without a line needs an empty
    // list, not a list holding one empty string.
    EXPECT_EQ(lines, std::string(c.line).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line})
        << c.what;
  }
}

TEST_F(PlayerKeywordsTest, EachKeyTakesASdlKeyNameAndRefusesTheMenusAndThePlatformsKeys) {
  const struct {
    const char* what;
    const char* text;
    GameAction action;
    // For a refused key this is the action's default, as in the absent row. Letters expect their
    // uppercase character, which is also their Windows key code, so "d" gives 'D'.
    int expected;
    // The key is logged as typed, "d" or "LEFT_CTRL". The value stops at a blank, so "Keypad 8" is
    // reported as "Keypad".
    const char* line;
  } cases[] = {
      {"a letter", "keyleft A", kActionLeft, 'A', "Key for left : A"},
      {"any case", "keyright d", kActionRight, 'D', "Key for right : d"},
      {"a keypad key", "keyturn Keypad_8", kActionTurn, 0x68, "Key for turn : Keypad_8"},
      {"one of the two Ctrl keys", "keyfire Right_Ctrl", kActionFire, VK_RCONTROL, "Key for fire : Right_Ctrl"},
      {"soft drop", "keydown S", kActionSoftDrop, 'S', "Key for soft drop : S"},
      {"hard drop", "keydrop Tab", kActionHardDrop, 0x09, "Key for hard drop : Tab"},
      {"quit", "keyquit Q", kActionQuit, 'Q', "Key for quit : Q"},
      {"no such key", "keyleft Banana", kActionLeft, VK_LEFT,
       "Bad key for keyleft : Banana (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"the pause key", "keyfire P", kActionFire, VK_CONTROL,
       "Bad key for keyfire : P (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"the options screen", "keydrop F2", kActionHardDrop, VK_SPACE,
       "Bad key for keydrop : F2 (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"full screen", "keydrop F11", kActionHardDrop, VK_SPACE,
       "Bad key for keydrop : F11 (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"the menu's Enter", "keyturn Return", kActionTurn, VK_UP,
       "Bad key for keyturn : Return (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"Escape, which ends the game", "keydrop Escape", kActionHardDrop, VK_SPACE,
       "Bad key for keydrop : Escape (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"Escape for quit", "keyquit Escape", kActionQuit, VK_ESCAPE, "Key for quit : Escape"},
      {"a kept key for quit, which may have Escape", "keyquit P", kActionQuit, VK_ESCAPE,
       "Bad key for keyquit : P (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2 or F11) - ignored"},
      {"a key SDL names that the game cannot take", "keyfire Comma", kActionFire, VK_CONTROL,
       "Bad key for keyfire : Comma (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"a blank instead of _", "keyturn Keypad 8", kActionTurn, VK_UP,
       "Bad key for keyturn : Keypad (a key name such as Left, A or Keypad_4; not Enter, P, Pause, F2, F11 or Escape) - ignored"},
      {"a blank spelt _, in any case", "keyfire LEFT_CTRL", kActionFire, VK_LCONTROL, "Key for fire : LEFT_CTRL"},
      {"absent", "", kActionTurn, VK_UP, ""},
  };
  for (const auto& c : cases) {
    // A key left from the row before could also clash with this row's key and add a line.
    PlayerSettings = PlayerSettingsData{};
    const std::vector<std::string> lines = Parse(c.text);
    EXPECT_EQ(PlayerSettings.keys[c.action], c.expected) << c.what;
    EXPECT_EQ(lines, std::string(c.line).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line})
        << c.what;
  }
}

// The names the manual page and the README list, each as a player types it.
TEST_F(PlayerKeywordsTest, EveryKeyTheManualListsIsTaken) {
  std::vector<std::string> names = {"Left",      "Right",     "Up",         "Down",        "Space",     "Tab",
                                    "Backspace", "Insert",    "Delete",     "Home",        "End",       "PageUp",
                                    "PageDown",  "Left_Shift", "Right_Shift", "Left_Ctrl", "Right_Ctrl", "Left_Alt",
                                    "Right_Alt", "Keypad_*",  "Keypad_+",   "Keypad_-",    "Keypad_.",  "Keypad_/"};
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c != 'P') names.push_back(std::string(1, c));  // the pause key
  }
  // Each digit is two keys, one in the main row and one on the keypad.
  for (char c = '0'; c <= '9'; ++c) {
    names.push_back(std::string(1, c));
    names.push_back(std::string("Keypad_") + c);
  }
  for (int f = 1; f <= 10; ++f) {
    if (f != 2) names.push_back("F" + std::to_string(f));  // the options screen's key
  }
  // A result of 0 counts as a refusal. EXPECT rather than ASSERT lets one run report every refused
  // name.
  for (const std::string& name : names) EXPECT_NE(GameKeyFromName(name.c_str()), 0) << name;
}

// The left and the right Shift, Ctrl or Alt are two keys; one side still clashes with the game's own
// Control key, which either Ctrl holds.
TEST_F(PlayerKeywordsTest, TheLeftAndTheRightModifierAreTwoKeys) {
  const struct {
    const char* text;
    int turn, fire;
    // Null when the two keys may stand together. With Left_Ctrl for turn alone, fire still holds
    // its default Control, so turn returns to Up; once fire moves to Right_Ctrl, both choices
    // stay.
    const char* clash;
  } cases[] = {
      {"keyturn Left_Shift\nkeyfire Right_Shift", VK_LSHIFT, VK_RSHIFT, nullptr},
      {"keyturn Left_Alt\nkeyfire Right_Alt", VK_LMENU, VK_RMENU, nullptr},
      {"keyturn Left_Ctrl\nkeyfire Right_Ctrl", VK_LCONTROL, VK_RCONTROL, nullptr},
      {"keyturn Left_Ctrl", VK_UP, VK_CONTROL, "Two actions on one key: keyturn goes back to its own key - ignored"},
      {"keyturn Left_Shift\nkeyfire Left_Shift", VK_LSHIFT, VK_CONTROL,
       "Two actions on one key: keyfire goes back to its own key - ignored"},
  };
  for (const auto& c : cases) {
    PlayerSettings = PlayerSettingsData{};
    const std::vector<std::string> lines = Parse(c.text);
    EXPECT_EQ(PlayerSettings.keys[kActionTurn], c.turn) << c.text;
    EXPECT_EQ(PlayerSettings.keys[kActionFire], c.fire) << c.text;
    // Other key lines are logged as well, so this searches instead of comparing the list. A null
    // pointer cannot be compared with a string, so a row without a clash looks for an empty line
    // and expects to find none.
    const bool clashed = std::find(lines.begin(), lines.end(), c.clash ? c.clash : "") != lines.end();
    EXPECT_EQ(clashed, c.clash != nullptr) << c.text;
  }
}

TEST_F(PlayerKeywordsTest, TwoActionsOnOneKeyGiveTheLaterChoiceBack) {
  // Two clashes at once: turn takes Space, which the hard drop holds by default, and right takes
  // the A already given to left. Both notices are expected after all three key lines, with
  // keyright's first.
  const std::vector<std::string> lines = Parse("keyturn Space\nkeyleft A\nkeyright A");
  EXPECT_EQ(PlayerSettings.keys[kActionTurn], VK_UP) << "the hard drop keeps Space";
  EXPECT_EQ(PlayerSettings.keys[kActionLeft], 'A');
  EXPECT_EQ(PlayerSettings.keys[kActionRight], VK_RIGHT);
  EXPECT_EQ(lines, (std::vector<std::string>{"Key for turn : Space", "Key for left : A", "Key for right : A",
                                             "Two actions on one key: keyright goes back to its own key - ignored",
                                             "Two actions on one key: keyturn goes back to its own key - ignored"}));
}

// The game's own Control key has a name of its own, so any action's key can be written back.
TEST_F(PlayerKeywordsTest, EitherCtrlIsNamedCtrlBothWays) {
  // Turn and fire trade places, fire taking turn's default Up, so neither choice clashes.
  Parse("keyfire Up\nkeyturn ctrl");
  EXPECT_EQ(PlayerSettings.keys[kActionTurn], VK_CONTROL);
  EXPECT_EQ(PlayerSettings.keys[kActionFire], VK_UP);
  // The list needs a single element type, hence int{'A'} beside the integer key codes. Having both
  // VK_CONTROL and VK_LCONTROL here proves that their names differ, as a shared name could lead
  // back to only one of them.
  for (int key : {VK_CONTROL, VK_LCONTROL, VK_SPACE, int{'A'}}) {
    EXPECT_EQ(GameKeyFromName(GameKeyName(key).c_str()), key) << GameKeyName(key);
  }
}

TEST_F(PlayerKeywordsTest, TwoActionsCanSwapTheirKeys) {
  // After the first line alone, turn and the hard drop would both be on Space. The swap holds only
  // if clashes are judged once both lines are read.
  Parse("keyturn Space\nkeydrop Up");
  EXPECT_EQ(PlayerSettings.keys[kActionTurn], VK_SPACE);
  EXPECT_EQ(PlayerSettings.keys[kActionHardDrop], VK_UP);
}

TEST_F(PlayerKeywordsTest, TheSettingsOwnKeysReadOnAfterABadValue) {
  // The refused word must be used up as the value of musicvolume; taken as the closing keyword, it
  // would stop the parse before level is read.
  Parse("musicvolume end\nlevel 4");
  EXPECT_EQ(GlobalSettings.level, 4) << "a value token reading end does not end the file";
  EXPECT_EQ(PlayerSettings.musicVolume, kFullScale);
}

}  // namespace
