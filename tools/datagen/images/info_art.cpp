// SPDX-License-Identifier: GPL-2.0-or-later
// The help, credits and best-scores screens: lettering on lit panels over a dark backdrop.
#include <iterator>
#include <string>
#include <vector>

#include "graphics/best_scores_layout.h"
#include "graphics/help_layout.h"
#include "graphics/options_layout.h"
#include "images/art.h"
#include "images/generate.h"
#include "images/screen_words.h"
#include "images/themes.h"
#include "resources/best_scores.h"

namespace datagen {

namespace {

Image Backdrop(int seed, Rgb tint) {
  Image img(kScreenW, kScreenH);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const float v = float(y) / kScreenH;
      Rgb c = Mix({14, 16, 40}, {3, 3, 12}, v);
      const float haze = Fractal(x * 0.007f, y * 0.007f, 5, seed);
      c = Mix(c, tint, std::max(0.0f, haze - 0.45f) * 0.9f);
      // A faint diagonal weave, like the cloth behind an old game's manual page.
      if (((x + y) % 6) == 0) c = Scale(c, 1.12f);
      img.Set(x, y, Opaque(c));
    }
  return img;
}

void Panel(Image& img, Rect r, Rgb edge) {
  DropShadow(img, r, 6, 0.6f);
  Shade(img, r, 0.45f);
  Bevel(img, r, 2, Mix(edge, {255, 255, 255}, 0.4f), Scale(edge, 0.3f));
  Outline(img, r.Inset(-1), {2, 2, 8});
}

TextStyle Heading(Rgb accent) {
  TextStyle s;
  s.size = 17;
  s.top = Mix(accent, {255, 255, 255}, 0.6f);
  s.bottom = accent;
  s.shadow = 2;
  s.glow = 2;
  s.glowColour = accent;
  s.glowOpacity = 0.3f;
  return s;
}

TextStyle Body(Face face, int size) {
  TextStyle s;
  s.face = face;
  s.size = size;
  s.top = {236, 240, 250};
  s.bottom = {196, 204, 224};
  s.shadow = 1;
  s.shadowOpacity = 0.8f;
  return s;
}

// Draws headings and key / text rows down from `y` inside `r`; returns the next free row.
template <size_t N>
int Lines(Image& img, Rect r, int y, const words::Row (&lines)[N], Rgb accent, int keyWidth) {
  const TextStyle heading = Heading(accent);
  TextStyle key = Body(Face::SansBold, 13);
  key.top = Mix(accent, {255, 255, 255}, 0.65f);
  key.bottom = Mix(accent, {255, 255, 255}, 0.3f);
  const TextStyle text = Body(Face::Sans, 13);
  for (const words::Row& line : lines) {
    if (!line.text) {
      DrawText(img, line.key, heading, r.x + 16, y);
      y += 26;
      continue;
    }
    DrawText(img, line.key, key, r.x + 24, y);
    DrawText(img, line.text, text, r.x + 24 + keyWidth, y);
    y += 19;
  }
  return y;
}

void Footer(Image& img, const char* text) {
  TextStyle s = Body(Face::Sans, 12);
  s.top = s.bottom = {170, 180, 210};
  DrawTextCentred(img, text, s, kScreenW / 2, 456);
}

}  // namespace

Image MakeHelp() {
  const Rgb accent{110, 200, 255};
  Image img = Backdrop(51, {60, 40, 120});
  DrawLogo(img, words::kHelpTitle, Face::SansBold, 40, kScreenW / 2, 12, {90, 150, 255});
  // The game's key column lies where the game letters a player's own keys over it.
  constexpr int kKeyIndent = 24, kTopMargin = 12, kHeadingStep = 26, kRowStep = 19;
  static_assert(kRowStep == helplayout::kKeyRowSpacing);
  const Rect keys{helplayout::kKeyColumnX - kKeyIndent, helplayout::kFirstKeyRowY - kHeadingStep - kTopMargin, 288, 228};
  const Rect menu{328, 70, 288, 228};
  const Rect rules{24, 310, 592, 140};
  for (const Rect& r : {keys, menu, rules}) Panel(img, r, {90, 110, 170});
  Lines(img, keys, keys.y + 12, words::kHelpGame, accent, 120);
  Lines(img, menu, menu.y + 12, words::kHelpMenu, accent, 104);
  Lines(img, rules, rules.y + 12, words::kHelpRules, accent, 64);
  // The blocks as the game shows them, and a bomb block with its bomb, so players know them.
  for (int c = 0; c < kColours; ++c) DrawBlockTile(img, keys.x + 24 + 26 * c, keys.Bottom() - 32, PieceColour(c), c);
  const Image blocks = MakeBlocks();
  const Image bombs = MakeWeapons();
  for (int y = 0; y < kCell; ++y)
    for (int x = 0; x < kCell; ++x) {
      img.Set(rules.Right() - 70 + x, rules.Bottom() - 46 + y, blocks.At(1 + x, 22 * 15 + 1 + y));
      if (!(bombs.At(1 + x, 1 + y) == kKey)) img.Set(rules.Right() - 40 + x, rules.Bottom() - 46 + y, bombs.At(1 + x, 1 + y));
    }
  Footer(img, words::kHelpFooter);
  return img;
}

Image MakeCredits() {
  const Rgb accent{255, 200, 110};
  Image img = Backdrop(61, {120, 60, 40});
  DrawLogo(img, words::kGameName, Face::SansBold, 72, kScreenW / 2, 20, {255, 150, 60});
  const Rect panel{80, 140, 480, 292};
  Panel(img, panel, {170, 120, 80});
  TextStyle centred = Body(Face::Sans, 14);
  const int cx = kScreenW / 2;
  int y = panel.y + 16;
  for (const char* line : words::kCreditsIntro) {
    DrawTextCentred(img, line, centred, cx, y);
    y += 22;
  }
  DrawTextCentred(img, words::kBuiltWith, Heading(accent), cx, panel.y + 74);
  TextStyle name = Body(Face::SansBold, 14);
  name.top = Mix(accent, {255, 255, 255}, 0.6f);
  name.bottom = accent;
  const TextStyle what = Body(Face::Sans, 13);
  y = panel.y + 108;
  for (const words::Row& l : words::kLibraries) {
    DrawText(img, l.key, name, panel.x + 40, y);
    DrawText(img, l.text, what, panel.x + 170, y + 1);
    y += 24;
  }
  DrawTextCentred(img, words::kThanks, Body(Face::Sans, 14), cx, panel.Bottom() - 30);
  Footer(img, words::kCreditsFooter);
  return img;
}

}  // namespace datagen

namespace datagen {

namespace {
// The table's ground: flat, so the letters the game lays on it need no see-through edges.
constexpr Rgb kTableGround{12, 14, 34};
constexpr int kHeadingY = 114;
using namespace scoreslayout;

// The theme whose digits stand in the font's row `row`.
int FontTheme(int row) {
  for (int theme = 1; theme <= kThemes; ++theme)
    if (ThemeAt(theme).font == row) return theme;
  return 1;
}
}  // namespace

Image MakeBestScores() {
  const Rgb accent{255, 210, 90};
  Image img = Backdrop(71, {40, 90, 120});
  DrawLogo(img, words::kScoresTitle, Face::SansBold, 48, kScreenW / 2, 18, {255, 190, 60});
  const Rect panel{36, 106, 568, 336};
  Panel(img, panel, {120, 140, 190});
  FillRect(img, panel.Inset(4), kTableGround);
  const TextStyle heading = Heading(accent);
  // Each heading centred over its column, the names' over the names' start: they are short and
  // stand at their left edge.
  const int columns[][2] = {{kRankX, 2 * kGlyphW},         {kScoreX, kScoreDigits * kDigitW},
                            {kLevelX, kLevelDigits * kDigitW}, {kRowsX, kRowsDigits * kDigitW},
                            {kDateX, kDateLength * kGlyphW},   {kNameX, 0}};
  static_assert(std::size(columns) == std::size(words::kScoresHeadings));
  for (size_t i = 0; i < std::size(columns); ++i) {
    const auto [x, w] = columns[i];
    if (w == 0) DrawText(img, words::kScoresHeadings[i], heading, x, kHeadingY);
    else DrawTextCentred(img, words::kScoresHeadings[i], heading, x + w / 2, kHeadingY);
  }
  // Every digit place of the table shows the font's blank, as the game screen's number fields do.
  const Image blank = DigitBlank(FontTheme(kDigitFontRow));
  for (int row = 0; row < kBestScoreCount; ++row)
    for (const NumberColumn& column : kNumberColumns)
      for (int place = 0; place < column.digits; ++place)
        Paste(img, blank, column.x + kDigitW * place, kFirstRowY + kRowSpacing * row);
  Footer(img, words::kScoresFooter);
  return img;
}

// Two sets of the table's lettering on its ground: plain, then the new entry's gold.
Image MakeScoreLetters() {
  const std::string glyphs = kGlyphs;
  Image img(kGlyphW * kGlyphsPerRow, kGlyphH * kGlyphRowsPerSet * 2, kTableGround);
  TextStyle plain = Body(Face::MonoBold, 15);
  TextStyle marked = plain;
  marked.top = {255, 236, 150};
  marked.bottom = {255, 180, 40};
  for (int set = 0; set < 2; ++set) {
    for (size_t g = 0; g < glyphs.size(); ++g) {
      const Rect cell{kGlyphW * static_cast<int>(g % kGlyphsPerRow),
                      kGlyphH * (static_cast<int>(g) / kGlyphsPerRow + set * kGlyphRowsPerSet), kGlyphW, kGlyphH};
      if (glyphs[g] != ' ') DrawTextInRect(img, std::string(1, glyphs[g]), set == 0 ? plain : marked, cell);
    }
  }
  return img;
}

}  // namespace datagen

namespace datagen {

// The options screen: its title, the panel the game letters its lines on, and the keys' footer.
Image MakeOptions() {
  using namespace optionslayout;
  Image img = Backdrop(81, {50, 100, 90});
  DrawLogo(img, words::kOptionsTitle, Face::SansBold, 44, kScreenW / 2, 14, {110, 220, 170});
  const Rect panel{kPanelX, kPanelY, kPanelW, kPanelH};
  Panel(img, panel, {110, 150, 150});
  FillRect(img, panel.Inset(4), kTableGround);
  // A faint rule between the lines and the message under them.
  FillRect(img, Rect{kPanelX + 16, kMessageY - 6, kPanelW - 32, 1}, {60, 70, 100});
  Footer(img, words::kOptionsFooter);
  return img;
}

}  // namespace datagen
