// SPDX-License-Identifier: GPL-2.0-or-later
// datagen_images OUTDIR: draws every picture of the game, its icons and the paused game's word, and
// writes the level files and settings.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/image.h"
#include "common/text.h"
#include "images/generate.h"
#include "images/icon_art.h"
#include "images/paused_art.h"
#include "images/themes.h"

namespace {

using datagen::Image;

// Pairs a file name with the function that draws it, so building the list renders nothing: each
// image is made when main calls make, and is released once it has been written.
struct Picture {
  std::string name;
  std::function<Image()> make;
};

std::vector<Picture> Pictures() {
  using namespace datagen;
  std::vector<Picture> list = {
      {"font.pcx", MakeFont},         {"blocks.pcx", MakeBlocks},        {"weapons.pcx", MakeWeapons},
      {"curser01.pcx", MakeCursor},   {"title.pcx", MakeTitle},          {"menu02.pcx", MakeMenuStrip},
      {"help.pcx", MakeHelp},         {"credits.pcx", MakeCredits},      {"theme1a.pcx", MakeAlertScreen},
      {"alert.pcx", MakeAlertFrames}, {"frame1.pcx", MakeAlertOverlay},
      {"scores.pcx", MakeBestScores}, {"scorechr.pcx", MakeScoreLetters},
      {"options.pcx", MakeOptions},
  };
  // Themes count from 1, as ThemeAt and the file names do: t = 2 adds theme2bg.pcx, theme2fr.pcx,
  // theme2st.pcx, theme2np.pcx and theme2go.pcx. The lambdas capture t by value because they run
  // after this loop has ended.
  for (int t = 1; t <= kThemes; ++t) {
    list.push_back({BackgroundFile(t), [t] { return MakeBackground(t); }});
    list.push_back({FrameFile(t), [t] { return MakeFrame(t); }});
    list.push_back({StaticFile(t), [t] { return MakeStatic(t); }});
    list.push_back({NextPieceFile(t), [t] { return MakeNextPieces(t); }});
    list.push_back({GameOverFile(t), [t] { return MakeGameOver(t); }});
  }
  return list;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps each line end a single byte on Windows too.
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a short write; its own result counts
  // because buffered bytes may fail only when they are flushed.
  return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: datagen_images <output folder>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ignored;
  // The error_code overload reports through its argument instead of throwing for a file system
  // error, and a folder that already exists is no error.
  std::filesystem::create_directories(dir, ignored);
  // Without the faces the run ends here, before it has written a file.
  if (!datagen::LoadFaces()) return 1;
  for (const Picture& p : Pictures()) {
    // The first failure ends the run with 1 and leaves the files written so far in place; 2 is
    // kept for wrong usage.
    if (!datagen::WritePcx((dir / p.name).string(), p.make())) {
      std::fprintf(stderr, "datagen_images: cannot write %s\n", (dir / p.name).string().c_str());
      return 1;
    }
  }
  if (!datagen::WriteIcons(dir)) {
    std::fprintf(stderr, "datagen_images: cannot write the icons into %s\n", dir.string().c_str());
    return 1;
  }
  if (!datagen::WritePausedWord(dir)) {
    std::fprintf(stderr, "datagen_images: cannot write %s into %s\n", datagen::kPausedFile, dir.string().c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> texts = {{"vexlin.cfg", datagen::SettingsText()}};
  for (int t = 1; t <= datagen::kThemes; ++t) texts.push_back({datagen::LevelFile(t), datagen::LevelText(t)});
  for (const auto& [name, text] : texts) {
    if (!WriteText(dir / name, text)) {
      std::fprintf(stderr, "datagen_images: cannot write %s\n", (dir / name).string().c_str());
      return 1;
    }
  }
  return 0;
}
