// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped samples and music (the build's game folder) in the kit at the game's rates, volumes and
// timings: the music's first frames, the overlaps the game makes, which must never clip, and the
// alert's loudness against the menu music.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "unit/sound_fixture.h"

using namespace soundfixture;

namespace {

namespace fs = std::filesystem;

constexpr int kMusicVolume = 25;
constexpr uint32_t kRate = soundkittest::kRenderRate;
constexpr const char* kMenuMusic = "data014.pxd";
constexpr const char* kGameMusic = "data015.pxd";

// One sound of an overlap: the file, how the game plays it and when (ms from the overlap's start).
struct Cue {
  const char* file;
  uint32_t rate;
  int volume;
  uint32_t atMs;
};

size_t FramesAt(uint32_t ms) { return static_cast<size_t>(ms) * kRate / 1000; }

size_t ClippedFrames(const std::vector<int16_t>& mix) {
  size_t clipped = 0;
  for (size_t frame = 0; frame < Frames(mix); ++frame)
    if (std::abs(mix[2 * frame]) >= 32767 || std::abs(mix[2 * frame + 1]) >= 32767) ++clipped;
  return clipped;
}

double RmsDb(const std::vector<int16_t>& mix) {
  double sum = 0;
  for (int16_t value : mix) sum += static_cast<double>(value) * value;
  return 10.0 * std::log10(sum / static_cast<double>(mix.size()) / (32768.0 * 32768.0));
}

class ShippedSoundTest : public SoundKitTest {
 protected:
  void SetUp() override {
    for (const auto& entry : fs::directory_iterator(fs::path(OMBRIX_GAME_DIR) / "data"))
      fs::copy_file(entry.path(), scratch_.Path() / "data" / entry.path().filename());
    BringUp();
    soundkittest::SetClockDriven(false);
  }
  static std::string GameName(const char* file) { return std::string("data\\") + file; }
  // The music as the game starts it: looping, then its volume set at once.
  static void StartMusic(const char* file, int volume) {
    const KitModule module = KitLoadModule(GameName(file).c_str());
    ASSERT_NE(module, 0u) << file;
    const KitPlayHandle music = KitPlayModule(module, true);
    ASSERT_NE(music, 0u);
    ASSERT_TRUE(KitSetMusicVolume(music, volume));
  }
  // The cues over `music` (none when null), `lengthMs` in all, after `leadMs` of the music alone.
  std::vector<int16_t> RenderOverlap(const char* music, uint32_t leadMs, std::vector<Cue> cues, uint32_t lengthMs) {
    if (music != nullptr) StartMusic(music, kMusicVolume);
    soundkittest::Render(FramesAt(leadMs));
    std::sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.atMs < b.atMs; });
    std::vector<int16_t> mix;
    size_t done = 0;
    auto renderTo = [&](size_t frame) {
      const std::vector<int16_t> part = soundkittest::Render(frame - done);
      mix.insert(mix.end(), part.begin(), part.end());
      done = frame;
    };
    for (const Cue& cue : cues) {
      renderTo(FramesAt(cue.atMs));
      const KitSample sample = KitLoadWaveSample(GameName(cue.file).c_str(), false);
      EXPECT_NE(KitPlaySample(sample, kKitAnyEffectChannel, 100, cue.rate, cue.volume, 0), 0u) << cue.file;
      KitFreeSample(sample);  // the playing keeps it
    }
    renderTo(FramesAt(lengthMs));
    return mix;
  }
};

// The alarm at 40, started again each time it ends (it lasts 0.75 s), and the voice from the third blink.
std::vector<Cue> AlertCues() {
  std::vector<Cue> cues;
  for (uint32_t at = 0; at < 6000; at += 750) cues.push_back({"data003.pxd", 11000, 40, at});
  cues.push_back({"data004.pxd", 22050, 64, 1000});
  return cues;
}

TEST_F(ShippedSoundTest, MusicStartsAtItsVolumeFromTheFirstFrame) {
  StartMusic(kMenuMusic, 64);
  const std::vector<int16_t> reference = soundkittest::Render(FramesAt(50));
  ASSERT_GT(Peak(reference), 1000);
  ASSERT_TRUE(KitClose());
  BringUp();
  soundkittest::SetClockDriven(false);
  StartMusic(kMenuMusic, kMusicVolume);
  const std::vector<int16_t> start = soundkittest::Render(FramesAt(50));
  int worst = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < reference.size(); ++i) {
    const int want = static_cast<int>(std::lrint(reference[i] * kMusicVolume / 64.0));
    if (std::abs(start[i] - want) > worst) {
      worst = std::abs(start[i] - want);
      worstAt = i / 2;
    }
  }
  EXPECT_LE(worst, 2) << "at frame " << worstAt;
}

struct OverlapCase {
  std::string name;
  const char* music;
  uint32_t leadMs;
  std::vector<Cue> cues;
  uint32_t lengthMs;
};
void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

class OverlapTest : public ShippedSoundTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapTest, NeverClips) {
  const OverlapCase& c = GetParam();
  const std::vector<int16_t> mix = RenderOverlap(c.music, c.leadMs, c.cues, c.lengthMs);
  EXPECT_EQ(ClippedFrames(mix), 0u) << "peak " << Peak(mix);
}

// The game's own overlaps, with the sounds' starts shifted against each other and against the music.
std::vector<OverlapCase> Overlaps() {
  std::vector<OverlapCase> cases = {{"alert", nullptr, 0, AlertCues(), 6500}};
  const uint32_t shifts[] = {0, 10, 25, 60, 120};
  for (uint32_t lead : {0u, 7000u, 21000u}) {
    for (uint32_t shift : shifts) {
      const std::string at = std::to_string(lead) + "_" + std::to_string(shift);
      // A hard drop lands at once and clears rows; a bomb dropped hard also blasts.
      cases.push_back({"dropRowBlast" + at, kGameMusic, lead,
                       {{"data012.pxd", 22025, 64, 0}, {"data013.pxd", 22025, 64, shift},
                        {"data010.pxd", 11025, 64, 2 * shift}},
                       2500});
      // The bomb fired and dropped, its piece arriving while the fire sound still plays.
      cases.push_back({"bomb" + at, kGameMusic, lead,
                       {{"data006.pxd", 22025, 64, 0}, {"data012.pxd", 22025, 64, shift},
                        {"data007.pxd", 22025, 64, 3 * shift}, {"data011.pxd", 22025, 50, shift / 2}},
                       1500});
      cases.push_back({"menuSelect" + at, kMenuMusic, lead,
                       {{"data001.pxd", 22050, 64, 0}, {"data002.pxd", 22050, 64, shift}}, 1000});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Game, OverlapTest, ::testing::ValuesIn(Overlaps()),
                         [](const ::testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// Starting a game must not jump in loudness: the alert against the menu music before it.
TEST_F(ShippedSoundTest, AlertIsAtMostSixDecibelsLouderThanTheMenuMusic) {
  const double alert = RmsDb(RenderOverlap(nullptr, 0, AlertCues(), 6000));
  ASSERT_TRUE(KitClose());
  BringUp();
  soundkittest::SetClockDriven(false);
  StartMusic(kMenuMusic, kMusicVolume);
  const double music = RmsDb(soundkittest::Render(FramesAt(30000)));
  EXPECT_LE(alert - music, 6.0) << "alert " << alert << " dBFS, music " << music << " dBFS";
  EXPECT_GE(alert - music, -3.0) << "the alert drowned by the music it follows";
}

// The game music fades out before the game-over jingle: the jingle must not jump out of it either.
TEST_F(ShippedSoundTest, GameOverJingleIsAtMostSixDecibelsLouderThanTheGameMusic) {
  const double jingle = RmsDb(RenderOverlap(nullptr, 0, {{"data009.pxd", 22025, 64, 0}}, 1900));
  ASSERT_TRUE(KitClose());
  BringUp();
  soundkittest::SetClockDriven(false);
  StartMusic(kGameMusic, kMusicVolume);
  const double music = RmsDb(soundkittest::Render(FramesAt(30000)));
  EXPECT_LE(jingle - music, 6.0) << "jingle " << jingle << " dBFS, music " << music << " dBFS";
  EXPECT_GE(jingle - music, -3.0) << "the jingle lost under the music it ends";
}

}  // namespace
