// SPDX-License-Identifier: GPL-2.0-or-later
// datagen_media <dir>: writes the game's samples, music modules and videos into <dir>.
#include <cstdio>
#include <filesystem>
#include <string>

#include "media/music.h"
#include "media/sounds.h"
#include "media/videos.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen_media <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::string error;
  if (!media::WriteSounds(dir, &error) || !media::WriteMusic(dir, &error) ||
      !media::WriteVideos(dir, &error)) {
    std::fprintf(stderr, "datagen_media: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
