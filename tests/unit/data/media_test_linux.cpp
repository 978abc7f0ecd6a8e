// SPDX-License-Identifier: GPL-2.0-or-later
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

#include "platform/sound/sound_kit.h"
#include "platform/core/core_test_mode.h"
#include "platform/video/vfw.h"
#include "support/test_support.h"
#include "unit/data/ffmpeg_video.h"

namespace {

using ffmpegvideo::DecodedVideo;
using ffmpegvideo::DecodeVideo;

namespace fs = std::filesystem;

const char* const kGenerator = OMBRIX_TOOLS_DIR "/datagen_media";

// Runs the generator into `dir`, with `environment` settings before it; its exit status.
int Generate(const fs::path& dir, const std::string& environment = "") {
  const std::string command = environment + " " + kGenerator + " '" + dir.string() + "' 2>/dev/null";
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

// One generated set for every test, kept in the temporary folder for as long as the generator
// stays the same build: generating takes seconds, and each test may run in a process of its own.
// Sets from earlier builds of this generator are removed when a new one is made.
fs::path CachedMedia() {
  const fs::path generator = kGenerator;
  std::error_code failed;
  const auto stamp = fs::last_write_time(generator, failed).time_since_epoch().count();
  const std::string family = "ombrix-media-" + std::to_string(std::hash<std::string>{}(kGenerator) % 1000000) + "-";
  const fs::path cache = fs::temp_directory_path() / (family + std::to_string(stamp) + "-" +
                                                      std::to_string(fs::file_size(generator, failed)));
  if (fs::exists(cache / "data016.avi")) return cache;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), failed)) {
    const std::string name = entry.path().filename().string();
    const bool thisBuild = name.rfind(cache.filename().string(), 0) == 0;  // its set, or one being made
    if (name.rfind(family, 0) == 0 && !thisBuild) fs::remove_all(entry.path(), failed);
  }
  // Made beside the cache and renamed into place, so that a test running alongside never sees half
  // a set; when another process got there first, its set is used.
  const fs::path building = cache.string() + "-" + std::to_string(::getpid());
  if (Generate(building) != 0) return "";
  fs::rename(building, cache, failed);
  if (failed) fs::remove_all(building, failed);
  return cache;
}

class GeneratedMedia : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (dir_.empty()) dir_ = CachedMedia();
  }
  void SetUp() override { ASSERT_FALSE(dir_.empty()) << kGenerator << " failed"; }
  static fs::path File(const std::string& name) { return dir_ / name; }

  static fs::path dir_;
};

fs::path GeneratedMedia::dir_;

TEST_F(GeneratedMedia, WritesExactlyTheGamesMediaFiles) { EXPECT_EQ(FilesIn(dir_), ExpectedFiles()); }

TEST_F(GeneratedMedia, GivesTheSameBytesOnEveryRun) {
  testsupport::ScratchDir scratch(false);
  const fs::path again = scratch.Path() / "again";
  ASSERT_EQ(Generate(again), 0);
  for (const std::string& name : ExpectedFiles()) {
    EXPECT_EQ(testsupport::ReadFile(File(name)), testsupport::ReadFile(again / name)) << name << " differs";
  }
}

TEST(MediaGenerator, FailsWithAMessageWhenItCannotWrite) {
  testsupport::ScratchDir scratch(false);
  testsupport::WriteFile(scratch.Path() / "plain", std::string("not a folder"));
  const fs::path messages = scratch.Path() / "messages";
  const std::string blocked = std::string(kGenerator) + " '" + (scratch.Path() / "plain" / "inside").string() +
                              "' 2> '" + messages.string() + "'";
  EXPECT_NE(std::system(blocked.c_str()), 0);
  EXPECT_NE(testsupport::ReadFile(messages).find("cannot write"), std::string::npos) << testsupport::ReadFile(messages);
  const std::string bare = std::string(kGenerator) + " 2> '" + messages.string() + "'";
  EXPECT_NE(std::system(bare.c_str()), 0) << "no output folder given";
  EXPECT_NE(testsupport::ReadFile(messages).find("usage"), std::string::npos);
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
  // Mastered with headroom for the game's overlaps, yet well above the music's quiet passages.
  EXPECT_GT(peak, 6500) << "too quiet to be heard in the game";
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

// An offset would thump when the mixer starts or stops the sample.
TEST_P(GeneratedSample, CarriesNoConstantOffset) {
  SDL_AudioSpec spec{};
  const std::vector<int16_t> values = Load(&spec);
  ASSERT_FALSE(values.empty());
  double sum = 0.0;
  for (int16_t v : values) sum += v;
  EXPECT_LT(std::fabs(sum / values.size()), 330.0) << "an average of more than 1 % of full scale";
}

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

// Without the speech synthesiser (or with one that answers differently each time) the alert's voice
// is synthesised instead, a robot saying its words in the same rhythm.
TEST_F(GeneratedMedia, VoiceIsSynthesisedWhenTheSpeechSynthesiserIsMissing) {
  testsupport::ScratchDir scratch(false);
  ASSERT_EQ(Generate(scratch.Path(), "PATH=/nonexistent"), 0);
  EXPECT_NE(testsupport::ReadFile(scratch.Path() / "data004.pxd"), testsupport::ReadFile(File("data004.pxd")))
      << "the speech synthesiser ran all the same";
  SDL_AudioSpec spec{};
  const std::vector<int16_t> values = LoadWave(scratch.Path() / "data004.pxd", &spec);
  EXPECT_EQ(spec.freq, 22050);
  EXPECT_GT(values.size(), 22050u) << "shorter than a second";
  int peak = 0;
  for (int16_t v : values) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_GT(peak, 16000);
  EXPECT_LT(peak, 32767);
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

// Mean absolute difference of two frames' bytes.
double FrameDistance(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
  return sum / a.size();
}

// Mean brightness of a frame's middle third (where the title stands).
double MiddleBrightness(const std::vector<uint8_t>& rgb, int width, int height) {
  double sum = 0.0;
  int count = 0;
  for (int y = height / 3; y < 2 * height / 3; ++y) {
    for (int x = width / 6; x < 5 * width / 6; ++x, ++count) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      sum += (p[0] + p[1] + p[2]) / 3.0;
    }
  }
  return sum / count;
}

struct VideoCase {
  const char* file;
  int width, height, frames;
};

class GeneratedVideo : public GeneratedMedia, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(GeneratedVideo, IsCinepakOfTheGamesSizeAtFifteenFramesASecond) {
  DecodedVideo video;
  ASSERT_TRUE(DecodeVideo(File(GetParam().file), &video)) << "FFmpeg cannot read " << GetParam().file;
  EXPECT_EQ(video.codec, AV_CODEC_ID_CINEPAK);
  EXPECT_EQ(video.width, GetParam().width);
  EXPECT_EQ(video.height, GetParam().height);
  EXPECT_EQ(video.storedFrames, GetParam().frames);
  EXPECT_EQ(static_cast<int>(video.frames.size()), GetParam().frames) << "frames that decode";
  EXPECT_EQ(video.rate.num, 15 * video.rate.den);
}

// The game starts a video at its second frame: every frame stands on its own, none waits for a
// key frame to come.
TEST_P(GeneratedVideo, EveryFrameIsAKeyFrame) {
  DecodedVideo video;
  ASSERT_TRUE(DecodeVideo(File(GetParam().file), &video));
  EXPECT_EQ(video.keyFrames, std::vector<bool>(static_cast<size_t>(GetParam().frames), true));
}

// Through the game's own AVI file service and decompressor, as the video surface reads them, into
// both display depths.
TEST_P(GeneratedVideo, DecodesThroughTheGamesVideoService) {
  testsupport::ScratchDir scratch;
  fs::copy_file(File(GetParam().file), scratch.Path() / "data" / GetParam().file);
  AVIFileInit();
  PAVISTREAM stream = nullptr;
  const std::string name = std::string("data\\") + GetParam().file;
  ASSERT_EQ(AVIStreamOpenFromFileA(&stream, name.c_str(), streamtypeVIDEO, 0, 0, nullptr), 0);
  EXPECT_EQ(AVIStreamLength(stream), GetParam().frames);
  AVISTREAMINFOA info;
  AVIStreamInfoA(stream, &info, sizeof info);
  EXPECT_EQ(info.fccHandler, MakeFourCC('c', 'v', 'i', 'd'));
  EXPECT_EQ((info.dwScale * 1000 + info.dwRate / 2) / info.dwRate, 67u) << "milliseconds a frame";
  int32_t size = 0;
  AVIStreamReadFormat(stream, 0, nullptr, &size);
  std::vector<uint8_t> input(std::max<int32_t>(size, sizeof(BITMAPINFOHEADER)));
  AVIStreamReadFormat(stream, 0, input.data(), &size);
  const auto* inputFormat = reinterpret_cast<const BITMAPINFOHEADER*>(input.data());
  EXPECT_EQ(inputFormat->biWidth, GetParam().width);
  EXPECT_EQ(inputFormat->biHeight, GetParam().height);
  for (const uint16_t bits : {24, 32}) {
    BITMAPV4HEADER output{};
    output.info = *inputFormat;
    output.info.biSize = sizeof output;
    output.info.biBitCount = bits;
    output.info.biCompression = bits == 24 ? BI_RGB : BI_BITFIELDS;
    output.info.biClrUsed = 0;
    output.info.biSizeImage = static_cast<uint32_t>(((GetParam().width + 3) & ~3) * GetParam().height * bits / 8);
    output.bV4RedMask = bits == 32 ? 0x00FF0000 : 0;
    output.bV4GreenMask = bits == 32 ? 0x0000FF00 : 0;
    output.bV4BlueMask = bits == 32 ? 0x000000FF : 0;
    const auto* outputFormat = &output.info;
    HIC decompressor = ICLocate(ICTYPE_VIDEO, info.fccHandler, inputFormat, outputFormat, ICMODE_DECOMPRESS);
    ASSERT_NE(decompressor, nullptr) << bits << " bits";
    ICSendMessage(decompressor, ICM_DECOMPRESS_BEGIN, reinterpret_cast<uintptr_t>(inputFormat),
                  reinterpret_cast<uintptr_t>(outputFormat));
    std::vector<uint8_t> compressed(std::max<uint32_t>(info.dwSuggestedBufferSize, output.info.biSizeImage));
    std::vector<uint8_t> decoded(output.info.biSizeImage);
    for (int32_t i = 0; i < GetParam().frames; ++i) {
      ASSERT_EQ(AVIStreamRead(stream, i, 1, compressed.data(), static_cast<int32_t>(compressed.size()), nullptr,
                              nullptr), 0)
          << "frame " << i;
      EXPECT_EQ(ICDecompress(decompressor, 0, inputFormat, compressed.data(), outputFormat, decoded.data()), ICERR_OK)
          << "frame " << i << " into " << bits << " bits";
    }
    EXPECT_TRUE(std::any_of(decoded.begin(), decoded.end(), [](uint8_t v) { return v > 64; }))
        << "a dark last frame in " << bits << " bits";
    ICSendMessage(decompressor, ICM_DECOMPRESS_END, 0, 0);
    ICClose(decompressor);
  }
  AVIStreamRelease(stream);
  AVIFileExit();
}

INSTANTIATE_TEST_SUITE_P(Videos, GeneratedVideo,
                         ::testing::Values(VideoCase{"data016.avi", 320, 100, 72}, VideoCase{"data000.avi", 128, 120, 24}),
                         [](const auto& info) { return std::string(info.param.file).substr(0, 7); });

// The bomb loops for as long as a bomb is armed: the step from its last frame back to its first is
// no bigger than the steps within the loop (give or take the codec's noise), and the picture moves.
TEST_F(GeneratedMedia, BombVideoFlowsFromItsLastFrameIntoItsFirst) {
  DecodedVideo video;
  ASSERT_TRUE(DecodeVideo(File("data000.avi"), &video));
  ASSERT_GE(video.frames.size(), 2u);
  double largestStep = 0.0;
  for (size_t i = 1; i < video.frames.size(); ++i) {
    largestStep = std::max(largestStep, FrameDistance(video.frames[i - 1], video.frames[i]));
  }
  EXPECT_GT(largestStep, 0.5) << "the bomb does not move";
  EXPECT_LE(FrameDistance(video.frames.back(), video.frames.front()), 1.2 * largestStep);
}

// The intro opens on an empty sky and ends on the lettering.
TEST_F(GeneratedMedia, IntroEndsOnTheTitleItBuilds) {
  DecodedVideo video;
  ASSERT_TRUE(DecodeVideo(File("data016.avi"), &video));
  ASSERT_FALSE(video.frames.empty());
  const double opening = MiddleBrightness(video.frames.front(), video.width, video.height);
  const double ending = MiddleBrightness(video.frames.back(), video.width, video.height);
  EXPECT_LT(opening, 40.0);
  EXPECT_GT(ending, opening + 40.0);
}

}  // namespace
