// SPDX-License-Identifier: GPL-2.0-or-later
// The kit's mixer: effect channels with priorities, music streams, volume ramps and the stereo mix.
// Knows nothing of SDL: the kit feeds it and guards it, and the device or a test pulls its output.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// A loaded sample's frames in 16-bit units, interleaved when stereo.
struct SampleData {
  std::vector<int16_t> frames;
  int channels = 1;  // 1 or 2
  bool loop = false;
  size_t FrameCount() const { return frames.size() / static_cast<size_t>(channels); }
};

// A source of music: renders interleaved stereo floats (-1 to 1) at the rate asked for.
class MusicStream {
 public:
  virtual ~MusicStream() = default;
  // Returns the frames written; fewer than asked means the stream has ended.
  virtual size_t Read(int rate, size_t frames, float* interleavedStereo) = 0;
};

constexpr int kMixerRampMs = 5;        // stops and volume changes glide over this long, so nothing clicks
constexpr uint64_t kMixerNow = 0;      // a start frame that means "the next frame mixed"
constexpr int kMixerPanRange = 64;     // panning runs from -64 (left) through 0 (middle) to 64 (right)

class Mixer {
 public:
  explicit Mixer(int outputRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int OutputRate() const { return outputRate_; }

  // Effect channels for samples. Shrinking (or 0) stops what plays on the channels taken away.
  void SetEffectChannels(int count);
  int EffectChannels() const { return effectChannels_; }

  // Starts a sample on a free effect channel, or on the channel of the oldest playing of the lowest
  // priority when that priority is not higher than `priority`. False when no channel can be had.
  // `owner` groups playings for StopOwner (the kit passes the sample's handle). A new playing lets
  // its owner's fading playings glide out and rises as they fall, so one sample's playings together
  // are never louder than one of them. `at` is the mix frame (see MixedFrames) the sound begins on,
  // or the next one mixed when that has passed.
  bool PlaySample(uint32_t handle, uint32_t owner, std::shared_ptr<const SampleData> sample,
                  int priority, uint32_t rate, int volume, int panning, uint64_t at = kMixerNow);
  void PlayMusic(uint32_t handle, uint32_t owner, std::unique_ptr<MusicStream> stream, int volume);

  // Sounding at mix frame `at` (by default the next one mixed): a sample that does not loop has
  // ended from the frame after its last one, whether or not that frame has been mixed yet.
  bool IsSounding(uint32_t handle, uint64_t at = kMixerNow) const;
  // Both false when the playing is not sounding (ended, stopped or never started). Before its first
  // mixed frame a stop ends the playing silently and a volume applies from that frame on.
  bool Stop(uint32_t handle);
  bool SetVolume(uint32_t handle, int volume);
  void StopOwner(uint32_t owner);
  void StopAll();
  // True while anything is still audible, ramps included.
  bool Busy() const;
  size_t Voices() const { return voices_.size(); }

  // Holding (the pause) glides the whole output down over the ramp's length; then the mix is
  // silence and nothing moves on, neither the playings nor the mix's clock. Letting go glides back
  // up from where everything stood.
  void Hold(bool hold) { held_ = hold; }
  // Of the next `frames` frames mixed, those that move the mix on: all of them, or while held only
  // what is left of the glide down.
  uint64_t FramesToCome(uint64_t frames) const { return held_ ? std::min<uint64_t>(frames, level_) : frames; }

  // Mixes `frames` stereo frames into `out` (interleaved int16). Without `renderMusic` the music
  // streams are not read (their ramps still run): used when nobody listens.
  void Mix(int16_t* out, size_t frames, bool renderMusic = true);
  // Moves the mix on by `frames` silent frames; only while nothing is Busy.
  void Pass(size_t frames);
  // Frames mixed (or passed) since the mixer was made, held silence left out: the mix's clock.
  uint64_t MixedFrames() const { return mixed_; }

  struct Voice {
    uint32_t handle = 0;
    uint32_t owner = 0;
    int channel = -1;            // effect channel, -1 for music and for playings that fade out
    int priority = 0;
    uint64_t order = 0;          // start order, for stealing the oldest
    uint64_t startAt = 0;        // mix frame of its first frame
    uint64_t endAt = UINT64_MAX; // mix frame after its last frame (samples that do not loop)
    std::shared_ptr<const SampleData> sample;
    std::unique_ptr<MusicStream> music;
    uint64_t position = 0;       // 32.32 fixed-point frame position in the sample
    uint64_t step = 0;           // advance per output frame
    float gain = 0;              // current and wanted volume, 0 to 1
    float target = 0;
    float left = 1, right = 1;   // panning
    bool stopping = false;       // fading out; no longer counts as playing
    bool done = false;
  };

  // Removes finished playings; their resources move into `graveyard` so that the caller can free
  // them outside its lock. Main thread only.
  void Reap(std::vector<Voice>& graveyard);

 private:
  Voice* Find(uint32_t handle);
  const Voice* Find(uint32_t handle) const;
  int TakeChannel(int priority);
  void FadeOut(Voice& voice);
  bool Started(const Voice& voice) const { return mixed_ > voice.startAt; }
  void MixSample(Voice& voice, float* left, float* right, size_t frames);
  void MixMusic(Voice& voice, float* left, float* right, size_t frames, bool render);
  float RampStep() const;
  size_t GlideOutput(size_t frames);
  void ScaleByGlide(size_t frames);

  int outputRate_;
  int effectChannels_ = 0;
  uint64_t nextOrder_ = 0;
  uint64_t mixed_ = 0;
  bool held_ = false;
  size_t rampFrames_;            // the ramp's length in output frames
  size_t level_;                 // the whole output's gain in frames of its glide: rampFrames_ is full
  std::vector<Voice> voices_;
  std::vector<float> mix_;       // one block of the float mix: its left values, then its right values
  std::vector<float> scratch_;   // one block of a music stream
  std::vector<float> gains_;     // one block of a ramp's gains
  std::vector<float> holdGains_; // one block of the whole output's glide
  std::vector<uint64_t> staging_;  // one block of gathered sample values
};
