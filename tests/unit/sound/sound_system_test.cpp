// SPDX-License-Identifier: GPL-2.0-or-later
// Sound start-up and shutdown as one table: the sound switches, a failure at each step, the log
// lines in order, the switches afterwards and the shutdown steps that follow the recorded init.
#include <gtest/gtest.h>

#include "sound/sound_system.h"
#include "unit/sound/sound_room_fixture.h"
#include "support/host_process.h"

using namespace soundfixture;
using soundkittest::Op;

namespace {

using Lines = std::vector<std::string>;

const std::string kBringUp = "***** BRINGING UP SOUND SYSTEM *****";
const std::string kDirect = "Going for direct-sound...";
const std::string kOpening = "Opening 32 channels for sound";
const std::string kAllocated = "Sucessfully allocated 6 channels for soundeffects";
// The reason the kit gives for the operation a case makes fail. Steps that fail on their own
// account, such as closing channels that are not open, carry a different reason.
const std::string kRefused = "MIDAS reports error as : Refused by test switch";
const std::string kCleaning = "Cleaning up Sound engine...";
const std::string kMusicDown = "Shutting down music...";
const std::string kSamplesDown = "Shutting down menu samples...";
const std::string kClosed = "All channels closed..";
const std::string kStopped = "Background playing stopped..";
const std::string kShutDown = "Midas system succesfully shut down..";

// Start-up with both menu samples loaded.
const Lines kFullStart = {kBringUp, kDirect, kOpening, kAllocated, "Loaded mouseover sound", "Loaded select sound"};
// The menu samples freed without ever having been played: the kit refuses to stop the empty play
// handles, and the shutdown logs that.
const Lines kFreeUnplayed = {kSamplesDown, "Error stopping move sample", "Error stopping select sample"};
// Cases where one of these three steps fails spell the lines out instead, because the error and
// its reason take the place of that step's line.
const Lines kTakeDown = {kClosed, kStopped, kShutDown};

// Globals of one source are initialised from top to bottom, and the table calls this while it is
// being built, so the shared lines it joins must stay defined above the table.
Lines Join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The fade of a menu music that never loaded: every step refused with the kit's reason.
Lines FailedFade(const std::string& reason) {
  // The 26 volume steps log two lines each, and so do the stop and the free, which makes 56 lines.
  Lines lines;
  for (int step = 0; step < 26; ++step) lines.insert(lines.end(), {"Error setting module volume in fade", reason});
  lines.insert(lines.end(), {"Error stopping module after fade", reason, "Error freeing module after fade", reason});
  return lines;
}

// The switches and the failing operation go in, and the other fields are what must come out. The
// switches afterwards and the channel count are compared between start-up and shutdown, not at the
// end.
struct ChainCase {
  const char* name;
  int sfx, music;
  Op failing;  // Op::None: nothing fails
  Lines start;
  int sfxAfter, musicAfter;
  int effectChannels;  // after start-up
  Lines shutdown;
  // False also where the kit started but a later step failed before background play: shutdown then
  // logs only its cleaning line and the kit stays started.
  bool kitClosed;      // after shutdown
};

// A failure does not always turn its switch off. A missing menu module leaves music at 1 and adds
// nothing to the start-up log; it shows only at shutdown, when the fade is refused for an invalid
// handle. Failed menu samples turn effects off after the 6 channels were allocated, so the count
// stays 6 while the shutdown has no release line. Failed channel opening clears both switches, yet
// the shutdown still goes through closing, background play and the kit.
const ChainCase kChainCases[] = {
    {"allOn", 1, 1, Op::None, kFullStart, 1, 1, 6,
     Join({{kCleaning, kMusicDown}, kFreeUnplayed, {"Channels for auto-effects released..."}, kTakeDown}), true},
    {"bothOff", 0, 0, Op::None, {kBringUp}, 0, 0, 0, {kCleaning}, true},
    {"musicOnly", 0, 1, Op::None, {kBringUp, kDirect, kOpening}, 0, 1, 0,
     Join({{kCleaning, kMusicDown}, kTakeDown}), true},
    {"sfxOnly", 1, 0, Op::None, kFullStart, 1, 0, 6,
     Join({{kCleaning}, kFreeUnplayed, {"Channels for auto-effects released..."}, kTakeDown}), true},
    {"startupFails", 1, 1, Op::Startup,
     {kBringUp, "Error initalizing midas sound system - switching to no-sound", kRefused}, 0, 0, 0, {kCleaning}, true},
    {"windowOptionFails", 1, 1, Op::WindowOption,
     {kBringUp, kDirect, "Error initalizing dsound system - switching to no-sound", kRefused}, 0, 0, 0, {kCleaning},
     false},
    {"primaryBufferFails", 1, 1, Op::PrimaryBufferOption,
     {kBringUp, kDirect, "Error setting dsound primary buffer mode - switching to no-sound", kRefused}, 0, 0, 0,
     {kCleaning}, false},
    {"initFails", 1, 1, Op::Init,
     {kBringUp, kDirect, "Error initalizing sound system - switching to no-sound", kRefused}, 0, 0, 0, {kCleaning},
     false},
    {"backgroundPlayIgnored", 1, 1, Op::StartBackgroundPlay, kFullStart, 1, 1, 6,
     Join({{kCleaning, kMusicDown}, kFreeUnplayed, {"Channels for auto-effects released...", kClosed},
           {"Error stopping background play...", "MIDAS reports error as : Background play not in that state", kShutDown}}),
     true},
    {"openChannelsFails", 1, 1, Op::OpenChannels,
     {kBringUp, kDirect, kOpening, "Error opening 32 sound device channels", kRefused}, 0, 0, 0,
     {kCleaning, "Error closing sound channels...", "MIDAS reports error as : Channels not open", kStopped, kShutDown},
     true},
    {"effectChannelsFail", 1, 1, Op::AllocEffectChannels,
     {kBringUp, kDirect, kOpening, "Error initializing 6 channels for sound effects!!", kRefused}, 0, 1, 0,
     Join({{kCleaning, kMusicDown}, kTakeDown}), true},
    {"menuMusicMissing", 1, 1, Op::LoadModule, kFullStart, 1, 1, 6,
     Join({{kCleaning, kMusicDown}, FailedFade("MIDAS reports error as : Invalid handle"), kFreeUnplayed,
           {"Channels for auto-effects released..."}, kTakeDown}),
     true},
    {"menuSamplesFail", 1, 1, Op::LoadSample,
     {kBringUp, kDirect, kOpening, kAllocated, "Error loading sound for move in menu", kRefused,
      "Error loading sound for selection in menu", kRefused},
     0, 1, 6, Join({{kCleaning, kMusicDown}, kTakeDown}), true},
    {"releaseEffectsFails", 1, 0, Op::FreeEffectChannels, kFullStart, 1, 0, 6,
     Join({{kCleaning}, kFreeUnplayed, {"Error releasing channels allocated for auto effects...", kRefused}, kTakeDown}),
     true},
    {"closeChannelsFails", 1, 0, Op::CloseChannels, kFullStart, 1, 0, 6,
     Join({{kCleaning}, kFreeUnplayed,
           {"Channels for auto-effects released...", "Error closing sound channels...", kRefused, kStopped, kShutDown}}),
     true},
    {"stopBackgroundFails", 0, 1, Op::StopBackgroundPlay, {kBringUp, kDirect, kOpening}, 0, 1, 0,
     {kCleaning, kMusicDown, kClosed, "Error stopping background play...", kRefused, kShutDown}, true},
    {"closeFails", 0, 1, Op::Close, {kBringUp, kDirect, kOpening}, 0, 1, 0,
     {kCleaning, kMusicDown, kClosed, kStopped, "Error closing down MIDAS system...", kRefused}, false},
};

class SoundChainTest : public SoundRoomTest, public ::testing::WithParamInterface<ChainCase> {
 protected:
  // The two waves and the module must be on disk before start-up looks for them, or even the case
  // without a failure would log load errors.
  void SetUp() override {
    SoundRoomTest::SetUp();
    testsupport::WriteFile(Dir() / "data" / "data001.pxd", ConstantWave(100));
    testsupport::WriteFile(Dir() / "data" / "data002.pxd", ConstantWave(100));
    testsupport::WriteFile(Dir() / "data" / "data014.pxd", ModBytes());
  }
};

TEST_P(SoundChainTest, StartsAndShutsDownInOrder) {
  const ChainCase& chain = GetParam();
  GlobalSettings.sfx = chain.sfx;
  GlobalSettings.music = chain.music;
  // Set before start-up and left in force through shutdown, so a case such as closeFails starts
  // normally and fails only at the end. The refusal is not used up by one call: menuSamplesFail
  // expects both loads to be refused.
  if (chain.failing != Op::None) soundkittest::SetFailing(chain.failing);

  SoundStartUp();
  SoundStartMenuMusic();
  SoundAllocateEffects();
  EXPECT_EQ(LinesAfterBanner(), chain.start);
  EXPECT_EQ(GlobalSettings.sfx, chain.sfxAfter);
  EXPECT_EQ(GlobalSettings.music, chain.musicAfter);
  EXPECT_EQ(soundkittest::State().effectChannels, chain.effectChannels);
  // The failed module load needs its own exception because the music switch stays on in that case.
  EXPECT_EQ(soundkittest::State().modules, chain.musicAfter != 0 && chain.failing != Op::LoadModule ? 1u : 0u)
      << "the menu music is loaded exactly when music is on";

  const size_t mark = Mark();
  const uint32_t before = testmode::Now();
  SoundShutDown();
  EXPECT_EQ(LinesSince(mark), chain.shutdown);
  // This holds for every case, even with both switches off, so the pause does not depend on sound.
  // It is a lower bound, and the unsigned difference stays right if the counter wraps.
  EXPECT_GE(testmode::Now() - before, 500u) << "the shutdown pause";
  EXPECT_EQ(soundkittest::State().started, !chain.kitClosed);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Chain, SoundChainTest, ::testing::ValuesIn(kChainCases),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// The menu music plays at volume 25 from start-up until the shutdown's fade.
class MenuMusicTest : public SoundChainTest {};

// A plain test on a fixture with a parameter interface: it has no parameter, so neither the body
// nor the inherited set-up may call GetParam.
TEST_F(MenuMusicTest, MenuMusicPlaysFromStartUpUntilTheFade) {
  GlobalSettings.sfx = 1;
  GlobalSettings.music = 1;
  SoundStartUp();
  SoundStartMenuMusic();
  SoundAllocateEffects();
  ASSERT_NE(MusicModule, 0u);
  ASSERT_NE(MusicPlayHandle, 0u);
  soundkittest::SetClockDriven(false);
  // The first 5000 frames are left out of the peak, so only the later part of the block is
  // measured.
  const int atStartUp = Peak(soundkittest::Render(20000), 5000);
  // Without this floor a silent mix would pass the comparison below, as 0 is within 0 of 0.
  EXPECT_GT(atStartUp, 500);
  ASSERT_TRUE(KitSetMusicVolume(MusicPlayHandle, 64));
  // One block is rendered and dropped after the volume change, so the next peak is taken at the
  // new volume alone.
  soundkittest::Render(20000);
  const int atFull = Peak(soundkittest::Render(20000));
  // Going from 25 to 64 multiplies the level by 2.56, so a starting peak of 1000 should become
  // about 2560, within 5 percent.
  EXPECT_NEAR(atStartUp * 64.0 / 25.0, atFull, atFull * 0.05) << "the menu music starts at volume 25";
  soundkittest::SetClockDriven(true);
  SoundShutDown();
  EXPECT_FALSE(KitStopModule(MusicPlayHandle)) << "the fade stopped the music";
  EXPECT_FALSE(soundkittest::State().started);
}

}  // namespace

namespace {

// The real back end on a machine without a sound device: the chain logs its no-sound line and the
// rest of the program carries on silently.
class NoDeviceTest : public LoggedTest {
 protected:
  // Unlike the sound room, this set-up does not install the test back end. SDL reads the variable
  // when its audio starts, so it must be set before the test body runs.
  void SetUp() override {
    LoggedTest::SetUp();
    ResetSoundGlobals();
    testsupport::SetEnvironment("SDL_AUDIODRIVER", "ombrix-no-such-driver");
  }
  // The variable is removed so that later tests in the same process do not inherit it. The kit is
  // closed here because a shutdown after a failed init leaves it started.
  void TearDown() override {
    testsupport::UnsetEnvironment("SDL_AUDIODRIVER");
    KitClose();
    ResetSoundGlobals();
    LoggedTest::TearDown();
  }
};

TEST_F(NoDeviceTest, StartUpSwitchesToNoSound) {
  GlobalSettings.sfx = 1;
  GlobalSettings.music = 1;
  SoundStartUp();
  SoundStartMenuMusic();
  SoundAllocateEffects();
  PlayMenuSample(1, 22050);
  SoundShutDown();
  // Comparing the log once at the end also proves that the menu music, effects and sample calls
  // logged nothing between the failure and the shutdown.
  EXPECT_EQ(LinesAfterBanner(),
            (Lines{kBringUp, kDirect, "Error initalizing sound system - switching to no-sound",
                   "MIDAS reports error as : Audio device could not be opened", kCleaning}));
  EXPECT_EQ(GlobalSettings.sfx, 0);
  EXPECT_EQ(GlobalSettings.music, 0);
}

}  // namespace
