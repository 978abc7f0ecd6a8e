// SPDX-License-Identifier: GPL-2.0-or-later
// Encodes the drawn videos into their AVI files.
#include "media/videos.h"

#include "writers/avi_writer.h"

namespace media {
namespace {

// Every frame a key frame: a video shows whole from whichever frame it starts at, and at these sizes
// that costs little.
constexpr int kKeyFrameInterval = 1;

}  // namespace

bool WriteVideos(const std::string& dir, std::string* error) {
  struct Video {
    const char* fileName;
    int width, height;
    bool (*make)(std::vector<Frame>*, std::string*);
  };
  const Video videos[] = {
      {"data016.avi", kIntroWidth, kIntroHeight, MakeIntroFrames},
      {"data000.avi", kBombWidth, kBombHeight, MakeBombFrames},
  };
  for (const Video& video : videos) {
    std::vector<Frame> frames;
    if (!video.make(&frames, error)) return false;
    const std::string path = dir + "/" + video.fileName;
    std::string why;
    if (!WriteAviFile(path, AviCodec::kCinepak, video.width, video.height, kVideoFramesPerSecond, frames, &why,
                      kKeyFrameInterval)) {
      *error = "cannot write " + path + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace media
