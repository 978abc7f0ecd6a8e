// SPDX-License-Identifier: GPL-2.0-or-later
// The whole-game tests' player: plans each piece over a copy of the grid and holds the keys that
// take it there, polling the game every few milliseconds of virtual time.
#include "program/autoplayer.h"

#include <array>
#include <cstring>

#include "app/globals.h"
#include "game/game_logic.h"
#include "platform/input/input_gamepad_headless.h"
#include "platform/input/input_keys.h"
#include "platform/core/core_test_mode.h"

namespace autoplayer {
namespace {

constexpr uint32_t kPollMs = 5;
constexpr uint32_t kStuckMs = 8000;  // a game that shows no change this long has ended
constexpr int kCellPixels = 21;
constexpr int kManagedKeys[] = {VK_UP, VK_LEFT, VK_RIGHT, VK_SPACE, VK_CONTROL};

struct Plan {
  int32_t rotation = 0;
  int32_t x = 0;
  int32_t restingY = 0;
  bool valid = false;
};

struct State {
  Options options;
  Seen seen;
  bool running = false;
  std::array<bool, 256> held{};
  int32_t lastY = -1;
  int32_t lastType = -1;
  int32_t lastEffect = 0;
  uint32_t lastChange = 0;
  int32_t lastSignature = 0;
} data;

// Holds or lets go of a key on the keyboard or on the controller that stands for it.
void Press(int key, bool down) {
  using gamepadtest::PadButton;
  const int pad = data.options.gamepad;
  if (pad == 0) {
    if (down) testmode::PressKey(key);
    if (!down) testmode::ReleaseKey(key);
    return;
  }
  const auto button = [pad, down](PadButton b) { down ? gamepadtest::Press(pad, b) : gamepadtest::Release(pad, b); };
  switch (key) {
    case VK_LEFT: gamepadtest::Tilt(pad, gamepadtest::PadAxis::LeftX, down ? -gamepadtest::kAxisMax : 0); break;
    case VK_RIGHT: button(PadButton::DpadRight); break;
    case VK_UP: button(PadButton::B); break;
    case VK_SPACE: button(PadButton::A); break;
    case VK_CONTROL: button(PadButton::RightShoulder); break;
    default: break;
  }
}

void Hold(int key) {
  for (int k : kManagedKeys) {
    if (k != key && data.held[k]) {
      Press(k, false);
      data.held[k] = false;
    }
  }
  if (key != 0 && !data.held[key]) {
    Press(key, true);
    data.held[key] = true;
  }
}

int32_t DropY(const CGameLogic& game, int32_t rotation, int32_t x, int32_t y) {
  const int32_t step = game.fallStep > 0 ? game.fallStep : kCellPixels;
  while (game.Fits(game.pieceType, rotation, x, y + step)) y += step;
  return y;
}

// The well after the piece lands at (rotation, x, y), rated the usual way: rows cleared count for,
// height, holes and bumps against; bomb rows and blasted cells are a bonus.
double Rate(const CGameLogic& game, int32_t rotation, int32_t x, int32_t y) {
  uint8_t filled[kGridColumns][kGridRows];
  uint8_t bomb[kGridColumns][kGridRows];
  for (int c = 0; c < kGridColumns; ++c) {
    for (int r = 0; r < kGridRows; ++r) {
      filled[c][r] = Grid.occupancy[GridIndex(c, r)];
      bomb[c][r] = Grid.value[GridIndex(c, r)] >= kBomb;
    }
  }
  const int column = x / kCellPixels + kFirstFieldColumn;
  const int row = y / kCellPixels + (y % kCellPixels != 0 ? 1 : 0);
  double bonus = 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (!PieceBlock(game.pieceType, rotation, i, j)) continue;
      const int c = column + i, r = row + j;
      if (c < 0 || c >= kGridColumns || r < 0 || r >= kGridRows) continue;
      filled[c][r] = 1;
      bomb[c][r] = BlockValue(i, j) >= kBomb;
    }
  }
  if (game.pieceType == kBombPiece) {
    for (int c = column; c < column + 3; ++c) {
      for (int r = row; r < row + 3; ++r) {
        if (c >= kFirstFieldColumn && c <= kLastFieldColumn && r >= 0 && r < kFieldRows) bonus += 0.3 * filled[c][r];
      }
    }
  }
  int lines = 0;
  for (int r = kFieldRows - 1; r >= 2;) {
    int count = 0;
    bool hasBomb = false;
    for (int c = kFirstFieldColumn; c <= kLastFieldColumn; ++c) {
      count += filled[c][r];
      hasBomb = hasBomb || bomb[c][r];
    }
    if (count != kFieldColumns) {
      --r;
      continue;
    }
    ++lines;
    if (hasBomb) bonus += 2;
    for (int rr = r; rr >= 1; --rr) {
      for (int c = kFirstFieldColumn; c <= kLastFieldColumn; ++c) {
        filled[c][rr] = filled[c][rr - 1];
        bomb[c][rr] = bomb[c][rr - 1];
      }
    }
  }
  int aggregate = 0, holes = 0, bumps = 0, previous = -1;
  for (int c = kFirstFieldColumn; c <= kLastFieldColumn; ++c) {
    int height = 0;
    for (int r = 0; r < kFieldRows; ++r) {
      if (filled[c][r]) {
        height = kFieldRows - r;
        break;
      }
    }
    for (int r = kFieldRows - height; r < kFieldRows; ++r) holes += filled[c][r] == 0;
    aggregate += height;
    if (previous >= 0) bumps += height > previous ? height - previous : previous - height;
    previous = height;
  }
  return -0.51 * aggregate + 0.76 * lines - 0.36 * holes - 0.18 * bumps + bonus;
}

// Turns first (counter-clockwise, where the piece stands), then moves sideways; only placements that
// this path reaches count.
Plan BestPlacement(const CGameLogic& game) {
  Plan best;
  double bestRating = 0;
  int32_t rotation = game.pieceRotation;
  for (int turns = 0; turns < 4; ++turns) {
    if (turns > 0) {
      rotation = rotation == 0 ? 3 : rotation - 1;
      if (!game.Fits(game.pieceType, rotation, game.pieceX, game.pieceY)) break;
    }
    for (int direction : {-1, +1}) {
      for (int32_t x = game.pieceX; game.Fits(game.pieceType, rotation, x, game.pieceY); x += direction * kCellPixels) {
        const int32_t y = DropY(game, rotation, x, game.pieceY);
        const double rating = Rate(game, rotation, x, y);
        if (!best.valid || rating > bestRating) {
          best = Plan{rotation, x, y, true};
          bestRating = rating;
        }
      }
    }
  }
  return best;
}

void Act(const CGameLogic& game) {
  if (data.options.fireBombs && game.armedWeapon != 0 && game.bombQueued == 0 && game.effectPending == 0) {
    if (!data.held[VK_CONTROL]) ++data.seen.bombsFired;
    Hold(VK_CONTROL);
    return;
  }
  const Plan plan = BestPlacement(game);
  if (!plan.valid) {
    Hold(0);
  } else if (game.pieceRotation != plan.rotation) {
    Hold(VK_UP);
  } else if (game.pieceX < plan.x) {
    Hold(VK_RIGHT);
  } else if (game.pieceX > plan.x) {
    Hold(VK_LEFT);
  } else if (game.pieceY < plan.restingY) {
    Hold(VK_SPACE);
  } else {
    Hold(0);  // resting: the tick's fall step lands it
  }
}

void Follow(const CGameLogic& game) {
  if (game.pieceY < data.lastY || game.pieceType != data.lastType) ++data.seen.pieces;
  if (data.lastEffect == 1 && game.effectPending == 0) ++data.seen.blasts;
  data.lastY = game.pieceY;
  data.lastType = game.pieceType;
  data.lastEffect = game.effectPending;
  if (game.level > data.seen.highestLevel) data.seen.highestLevel = game.level;
  const int32_t signature = game.pieceX * 7 + game.pieceY * 131 + game.pieceRotation + game.score * 17;
  if (signature != data.lastSignature) {
    data.lastSignature = signature;
    data.lastChange = testmode::Now();
  }
}

void Poll() {
  if (!data.running) return;
  // A game is running from its first tick (its first level change sets the tick) until it ends.
  if (GameLogic != nullptr && GameLogic->tickInterval > 0) {
    const CGameLogic& game = *GameLogic;
    Follow(game);
    if (data.options.watch) data.options.watch(game);
    if (data.options.done && data.options.done(game)) {
      Hold(0);
      if (data.options.gamepad != 0) {
        gamepadtest::TapButton(data.options.gamepad, gamepadtest::PadButton::Back, testmode::Now(), data.options.escapeHoldMs);
      } else {
        testmode::TapKey(VK_ESCAPE, testmode::Now(), data.options.escapeHoldMs);
      }
      data.seen.escaped = true;
      data.running = false;
      return;
    }
    // A piece that does not fit where it came into play ends the game: hands off before the menu.
    const bool lost = game.pieceY == 0 && !game.Fits(game.pieceType, game.pieceRotation, game.pieceX, game.pieceY);
    if (lost || testmode::Now() - data.lastChange > kStuckMs) {
      Stop();
      return;
    }
    if (data.options.topOut && data.options.topOut(game)) {
      // Space only while the piece can still fall: the landing that ends the game comes with the
      // tick's fall step, so no key is left held into the game-over picture and the menu.
      const bool canFall = DropY(game, game.pieceRotation, game.pieceX, game.pieceY) > game.pieceY;
      Hold(canFall ? VK_SPACE : 0);
    } else {
      Act(game);
    }
  } else {
    data.lastChange = testmode::Now();
  }
  testmode::At(testmode::Now() + kPollMs, [] { Poll(); });
}

}  // namespace

void Start(const Options& options) {
  data = State{};
  data.options = options;
  data.running = true;
  data.lastChange = testmode::Now();
  testmode::At(testmode::Now() + kPollMs, [] { Poll(); });
}

void Stop() {
  Hold(0);
  data.running = false;
}

const Seen& Report() { return data.seen; }

}  // namespace autoplayer
