// SPDX-License-Identifier: GPL-2.0-or-later
// The bomb in the action camera: a round black bomb with a ticking dial, its fuse burning with a
// flickering flame and a shower of sparks, in a red light that pulses with every tick. Everything
// moves in whole cycles of the loop, so the last frame leads into the first.
#include <algorithm>
#include <cmath>

#include "media/canvas.h"
#include "media/synth.h"
#include "media/text_mask.h"
#include "media/videos.h"

namespace media {
namespace {

constexpr int kTicksPerLoop = 4;
constexpr int kSparks = 48;
constexpr double kBombX = 58.0, kBombY = 70.0, kBombRadius = 33.0;
constexpr double kGravity = 0.3;  // pixels a frame a frame

const Colour kNight{0.03f, 0.02f, 0.04f};
const Colour kAlarmRed{1.0f, 0.12f, 0.06f};
const Colour kBombBody{0.10f, 0.10f, 0.13f};
const Colour kFuse{0.45f, 0.32f, 0.18f};
const Colour kFlame{1.0f, 0.65f, 0.15f};
const Colour kSparkColour{1.0f, 0.9f, 0.5f};

struct Spark {
  double birth;     // frame of the loop it leaves the flame
  double life;      // frames
  double vx, vy;    // pixels a frame
};

struct Point {
  double x, y;
};

// The fuse: a curve from the bomb's cap up and to the right; t = 1 is the burning tip.
Point FusePoint(double t) {
  const Point a{kBombX + 20, kBombY - 30}, b{kBombX + 28, kBombY - 48}, c{kBombX + 44, kBombY - 44};
  const double u = 1.0 - t;
  return {u * u * a.x + 2 * u * t * b.x + t * t * c.x, u * u * a.y + 2 * u * t * b.y + t * t * c.y};
}

// 0 to 1, peaking at each tick and easing off between them.
double TickPulse(double loop) {
  const double sinceTick = std::fmod(loop * kTicksPerLoop, 1.0);
  return std::exp(-4.0 * sinceTick);
}

void DrawBomb(Canvas& canvas, double pulse) {
  canvas.Glow(kBombX, kBombY, 52.0, kAlarmRed, 0.25 + 0.45 * pulse);
  canvas.Disc(kBombX + 3, kBombY + 4, kBombRadius, {0, 0, 0}, 0.6);  // its shadow
  canvas.Disc(kBombX, kBombY, kBombRadius, kBombBody);
  // Shading: darker away from the light at the upper left, the red glow on the rim.
  for (int y = static_cast<int>(kBombY - kBombRadius); y <= kBombY + kBombRadius; ++y) {
    for (int x = static_cast<int>(kBombX - kBombRadius); x <= kBombX + kBombRadius; ++x) {
      const double dx = (x + 0.5 - kBombX) / kBombRadius, dy = (y + 0.5 - kBombY) / kBombRadius;
      const double r = std::hypot(dx, dy);
      if (r > 1.0) continue;
      const double light = std::clamp(-0.6 * dx - 0.7 * dy, 0.0, 1.0);
      canvas.AddLight(x, y, {0.35f, 0.38f, 0.45f}, 0.35 * light * light);
      canvas.AddLight(x, y, kAlarmRed, (0.15 + 0.35 * pulse) * std::pow(r, 6.0) * std::clamp(dx + 0.3, 0.0, 1.0));
    }
  }
  canvas.Glow(kBombX - 13, kBombY - 14, 5.0, {1, 1, 1}, 0.55);  // the shine
  canvas.Line(kBombX + 15, kBombY - 26, kBombX + 23, kBombY - 33, 9.0, {0.30f, 0.30f, 0.34f});  // the cap
}

// A dial on the bomb's face whose hand jumps a quarter turn at each tick.
void DrawDial(Canvas& canvas, double loop, double pulse) {
  const double cx = kBombX - 2, cy = kBombY + 8;
  canvas.Disc(cx, cy, 11.0, {0.75f, 0.72f, 0.62f});
  canvas.Disc(cx, cy, 9.5, {0.95f, 0.93f, 0.85f});
  for (int mark = 0; mark < kTicksPerLoop; ++mark) {
    const double a = synth::kTwoPi * mark / kTicksPerLoop;
    canvas.Line(cx + 7 * std::sin(a), cy - 7 * std::cos(a), cx + 9 * std::sin(a), cy - 9 * std::cos(a), 1.2,
                {0.2f, 0.2f, 0.2f});
  }
  const double step = std::floor(loop * kTicksPerLoop);
  const double angle = synth::kTwoPi * step / kTicksPerLoop;
  canvas.Line(cx, cy, cx + 7.5 * std::sin(angle), cy - 7.5 * std::cos(angle), 1.8, Mix({0.6f, 0, 0}, kAlarmRed, pulse));
  canvas.Disc(cx, cy, 1.6, {0.15f, 0.15f, 0.15f});
}

void DrawFuse(Canvas& canvas) {
  Point previous = FusePoint(0.0);
  for (int i = 1; i <= 24; ++i) {
    const Point p = FusePoint(i / 24.0);
    canvas.Line(previous.x, previous.y, p.x, p.y, 2.6, Mix(kFuse, {0.9f, 0.5f, 0.2f}, std::pow(i / 24.0, 6.0)));
    previous = p;
  }
}

// The flame flickers with a few harmonics of the loop, so it too comes back to where it began.
void DrawFlame(Canvas& canvas, double loop) {
  const Point tip = FusePoint(1.0);
  const double flicker = 0.75 + 0.15 * std::sin(synth::kTwoPi * 7 * loop) + 0.1 * std::sin(synth::kTwoPi * 11 * loop + 1.0);
  canvas.Glow(tip.x, tip.y, 9.0 * flicker, kFlame, 0.9);
  canvas.Glow(tip.x, tip.y - 1, 4.0 * flicker, {1, 1, 0.8f}, 1.0);
  canvas.Disc(tip.x, tip.y, 1.8, {1, 1, 1});
}

void DrawSparks(Canvas& canvas, const std::vector<Spark>& sparks, int frame) {
  const Point tip = FusePoint(1.0);
  for (const Spark& s : sparks) {
    for (int lap = -1; lap <= 0; ++lap) {  // a spark born late in the loop flies on into the next
      const double age = frame - s.birth - lap * kBombFrames;
      if (age < 0 || age >= s.life) continue;
      const double x = tip.x + s.vx * age, y = tip.y + s.vy * age + 0.5 * kGravity * age * age;
      const double fade = 1.0 - age / s.life;
      canvas.Glow(x, y, 4.0, kFlame, 0.9 * fade);
      canvas.Disc(x, y, 1.4, Mix(kFlame, kSparkColour, fade), fade);
    }
  }
}

// "ARMED" under the bomb, lit for the first half of every tick.
void DrawWarning(Canvas& canvas, const TextMask& word, double loop) {
  const bool lit = std::fmod(loop * kTicksPerLoop, 1.0) < 0.5;
  const int left = static_cast<int>(kBombX) - word.width / 2, top = kBombHeight - word.height - 4;
  for (int y = 0; y < word.height; ++y) {
    for (int x = 0; x < word.width; ++x) {
      const double ink = word.At(x, y);
      canvas.Blend(left + x, top + y, lit ? Colour{1.0f, 0.2f, 0.1f} : Colour{0.3f, 0.05f, 0.04f}, ink);
      if (lit) canvas.AddLight(left + x, top + y, kAlarmRed, 0.3 * ink);
    }
  }
}

std::vector<Spark> MakeSparks() {
  std::vector<Spark> sparks;
  synth::Rng rng(0x537061726Bull);
  for (int i = 0; i < kSparks; ++i) {
    const double angle = -synth::kPi / 2 + rng.Bipolar() * 2.0;  // upwards and out to the sides
    const double speed = 1.0 + 2.0 * rng.Uniform();
    sparks.push_back({kBombFrames * static_cast<double>(i) / kSparks, 4.0 + 6.0 * rng.Uniform(),
                      speed * std::cos(angle), speed * std::sin(angle)});
  }
  return sparks;
}

}  // namespace

bool MakeBombFrames(std::vector<Frame>* frames, std::string* error) {
  const std::string font = LetteringFont();
  TextMask word;
  if (font.empty() || !RenderText(font, "ARMED", 13, &word, error)) {
    if (font.empty()) *error = "no DejaVu Sans Bold face installed for the lettering";
    return false;
  }
  const std::vector<Spark> sparks = MakeSparks();
  frames->clear();
  for (int frame = 0; frame < kBombFrames; ++frame) {
    const double loop = static_cast<double>(frame) / kBombFrames;
    const double pulse = TickPulse(loop);
    Canvas canvas(kBombWidth, kBombHeight, kNight);
    DrawBomb(canvas, pulse);
    DrawDial(canvas, loop, pulse);
    DrawFuse(canvas);
    DrawFlame(canvas, loop);
    DrawSparks(canvas, sparks, frame);
    DrawWarning(canvas, word, loop);
    frames->push_back(canvas.ToBgr24());
  }
  return true;
}

}  // namespace media
