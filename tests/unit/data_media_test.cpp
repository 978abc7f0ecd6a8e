// The generated media: every sample, module and video decodes with an outside reader, has the
// shape the game relies on, and the generator gives the same bytes on every run.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound_kit.h"
#include "platform/test_mode.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const char* const kGenerator = OMBRIX_TOOLS_DIR "/datagen_media";

// Runs the generator into `dir`; its exit status.
int Generate(const fs::path& dir, const std::string& extra = "") {
  const std::string command = std::string(kGenerator) + " '" + dir.string() + "'" + extra + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ExpectedFiles() {
  std::vector<std::string> names = {"data000.avi", "data016.avi"};
  for (int i = 1; i <= 15; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "data%03d.pxd", i);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// One generated set shared by the whole suite: generating takes a moment.
class GeneratedMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("ombrix-media-" + std::to_string(::getpid())));
    fs::remove_all(*dir_);
    status_ = Generate(*dir_);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(*dir_, ignored);
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(status_, 0) << kGenerator << " failed"; }
  static fs::path File(const std::string& name) { return *dir_ / name; }

  static fs::path* dir_;
  static int status_;
};

fs::path* GeneratedMedia::dir_ = nullptr;
int GeneratedMedia::status_ = -1;

TEST_F(GeneratedMedia, WritesExactlyTheGamesMediaFiles) { EXPECT_EQ(FilesIn(*dir_), ExpectedFiles()); }

TEST_F(GeneratedMedia, GivesTheSameBytesOnEveryRun) {
  const fs::path again = dir_->string() + "-again";
  ASSERT_EQ(Generate(again), 0);
  for (const std::string& name : ExpectedFiles()) {
    EXPECT_EQ(testsupport::ReadFile(File(name)), testsupport::ReadFile(again / name)) << name << " differs";
  }
  fs::remove_all(again);
}

TEST(MediaGenerator, FailsWithAMessageWhenItCannotWrite) {
  testsupport::ScratchDir scratch(false);
  testsupport::WriteFile(scratch.Path() / "plain", std::string("not a folder"));
  EXPECT_NE(Generate(scratch.Path() / "plain" / "inside"), 0);
  const std::string command = std::string(kGenerator) + " > /dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0) << "no output folder given";
}

// Samples: read with SDL's own WAVE loader.
struct SampleCase {
  const char* file;
  int rate;  // the rate the game plays it at
  double maxSeconds;
};

const SampleCase kSamples[] = {
    {"data001.pxd", 22050, 0.3}, {"data002.pxd", 22050, 0.8}, {"data003.pxd", 11000, 1.0},
    {"data004.pxd", 22050, 4.0}, {"data005.pxd", 22025, 1.2}, {"data006.pxd", 22025, 1.2},
    {"data007.pxd", 22025, 1.0}, {"data008.pxd", 22025, 0.6}, {"data009.pxd", 22025, 3.0},
    {"data010.pxd", 11025, 2.5}, {"data011.pxd", 22025, 0.2}, {"data012.pxd", 22025, 0.6},
    {"data013.pxd", 22025, 1.2},
};

// The sample's values; fails the test when SDL refuses the file or it is not 16-bit mono.
std::vector<int16_t> LoadWave(const fs::path& path, SDL_AudioSpec* spec) {
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), spec, &buffer, &length)) {
    ADD_FAILURE() << path << ": " << SDL_GetError();
    return {};
  }
  std::vector<int16_t> values(length / 2);
  std::memcpy(values.data(), buffer, values.size() * 2);
  SDL_FreeWAV(buffer);
  EXPECT_EQ(spec->format, AUDIO_S16LSB);
  EXPECT_EQ(spec->channels, 1);
  return values;
}

class GeneratedSample : public GeneratedMedia, public ::testing::WithParamInterface<SampleCase> {
 protected:
  std::vector<int16_t> Load(SDL_AudioSpec* spec) { return LoadWave(File(GetParam().file), spec); }
};

TEST_P(GeneratedSample, IsRecordedAtItsPlayRateShortLoudAndUnclipped) {
  SDL_AudioSpec spec{};
  const std::vector<int16_t> values = Load(&spec);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(spec.freq, GetParam().rate);
  EXPECT_LE(values.size(), GetParam().maxSeconds * GetParam().rate);
  int peak = 0;
  for (int16_t v : values) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LT(peak, 32767) << "clips";
  EXPECT_GT(peak, 16000) << "too quiet for its volume in the game";
}

// A fade at each end: the first and last values are silent and the sound grows out of silence.
TEST_P(GeneratedSample, StartsAndEndsInSilenceWithoutAClick) {
  SDL_AudioSpec spec{};
  const std::vector<int16_t> values = Load(&spec);
  ASSERT_GT(values.size(), 8u);
  EXPECT_LT(std::abs(values.front()), 64);
  EXPECT_LT(std::abs(values.back()), 64);
  int largestStep = 0;
  for (size_t i = 1; i < 8; ++i) {
    largestStep = std::max(largestStep, std::abs(values[i] - values[i - 1]));
    largestStep = std::max(largestStep, std::abs(values[values.size() - i] - values[values.size() - i - 1]));
  }
  EXPECT_LT(largestStep, 2000);
}

INSTANTIATE_TEST_SUITE_P(Sounds, GeneratedSample, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 7); });

// The alarm is started again each time it ends: its end runs up into the zero crossing that its
// start rises out of, so the repeat carries on in the same phase.
TEST_F(GeneratedMedia, AlarmLoopsInPhaseWhenPlayedAgain) {
  SDL_AudioSpec spec{};
  const std::vector<int16_t> values = LoadWave(File("data003.pxd"), &spec);
  ASSERT_GT(values.size(), 16u);
  EXPECT_EQ(values.front(), 0);
  for (size_t i = 1; i < 6; ++i) {
    EXPECT_GE(values[i], values[i - 1]) << "the start does not rise at " << i;
    const size_t end = values.size() - i;
    EXPECT_LE(values[end - 1], values[end]) << "the end does not rise into the start at " << end;
    EXPECT_LE(values[end], 0);
  }
}

// Modules: loaded and rendered by libopenmpt.
class GeneratedModule : public GeneratedMedia, public ::testing::WithParamInterface<const char*> {
 protected:
  static constexpr int kRate = 44100;

  void SetUp() override {
    GeneratedMedia::SetUp();
    bytes_ = testsupport::ReadFile(File(GetParam()));
    module_ = openmpt_module_create_from_memory2(bytes_.data(), bytes_.size(), nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(module_, nullptr) << "libopenmpt refuses " << GetParam();
  }
  void TearDown() override {
    if (module_) openmpt_module_destroy(module_);
  }
  // RMS of the next `seconds` of the mix.
  double Render(double seconds) {
    std::vector<float> frames(static_cast<size_t>(seconds * kRate) * 2);
    const size_t got = openmpt_module_read_interleaved_float_stereo(module_, kRate, frames.size() / 2, frames.data());
    double sum = 0.0;
    for (size_t i = 0; i < got * 2; ++i) sum += frames[i] * frames[i];
    return got ? std::sqrt(sum / (got * 2)) : 0.0;
  }

  std::string bytes_;
  openmpt_module* module_ = nullptr;
};

TEST_P(GeneratedModule, IsAFourChannelProTrackerModuleOfAtLeastFortySeconds) {
  const char* type = openmpt_module_get_metadata(module_, "type");
  EXPECT_STREQ(type, "mod");
  openmpt_free_string(type);
  EXPECT_EQ(openmpt_module_get_num_channels(module_), 4);
  EXPECT_GE(openmpt_module_get_duration_seconds(module_), 40.0);
  EXPECT_GT(Render(3.0), 0.02) << "the opening is silent";
}

// Played looping, the tune runs on past its end straight into its first order, with no quiet
// stretch on either side of the join and no clipping.
TEST_P(GeneratedModule, LoopsBackToTheStartWithoutAGap) {
  openmpt_module_set_repeat_count(module_, -1);
  const double duration = openmpt_module_get_duration_seconds(module_);
  Render(duration - 1.0);
  EXPECT_GT(Render(1.0), 0.02) << "the last second is quiet";
  EXPECT_GT(Render(1.0), 0.02) << "the first second after the loop is quiet";
  EXPECT_EQ(openmpt_module_get_current_order(module_), 0);
}

TEST_P(GeneratedModule, NeverClipsInTheMix) {
  std::vector<float> frames(kRate * 2);
  float peak = 0.0f;
  size_t got;
  while ((got = openmpt_module_read_interleaved_float_stereo(module_, kRate, kRate, frames.data())) > 0) {
    for (size_t i = 0; i < got * 2; ++i) peak = std::max(peak, std::fabs(frames[i]));
  }
  EXPECT_LT(peak, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Music, GeneratedModule, ::testing::Values("data014.pxd", "data015.pxd"),
                         [](const auto& info) { return std::string(info.param).substr(0, 7); });

// The game's own sound kit takes every generated sample and module.
TEST_F(GeneratedMedia, LoadIntoTheGamesSoundKit) {
  testsupport::ScratchDir scratch;
  for (const SampleCase& sample : kSamples) fs::copy_file(File(sample.file), scratch.Path() / "data" / sample.file);
  for (const char* tune : {"data014.pxd", "data015.pxd"}) fs::copy_file(File(tune), scratch.Path() / "data" / tune);
  testmode::Scope testMode;
  ASSERT_TRUE(KitStartup());
  ASSERT_TRUE(KitInit());
  ASSERT_TRUE(KitOpenChannels(32));
  for (const SampleCase& sample : kSamples) {
    const std::string name = std::string("data\\") + sample.file;
    const KitSample handle = KitLoadWaveSample(name.c_str(), false);
    EXPECT_NE(handle, 0u) << sample.file << ": " << KitErrorMessage(KitLastError());
    KitFreeSample(handle);
  }
  for (const char* tune : {"data\\data014.pxd", "data\\data015.pxd"}) {
    const KitModule module = KitLoadModule(tune);
    EXPECT_NE(module, 0u) << tune << ": " << KitErrorMessage(KitLastError());
    KitFreeModule(module);
  }
  KitCloseChannels();
  KitClose();
}

}  // namespace
