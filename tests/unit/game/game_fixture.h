// SPDX-License-Identifier: GPL-2.0-or-later
// A game object on the headless display with an empty well, logging on and sound off, for tests of
// the rules, the controls and the bomb; helpers to build rows and read the grid.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/game_logic.h"
#include "graphics/draw.h"
#include "platform/core/core_test_mode.h"
#include "unit/logged_fixture.h"

class GameTest : public LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    testmode::Install();
    draw_ = std::make_unique<CDraw>(0);
    draw_->InitDisplay();
    game_ = std::make_unique<CGameLogic>(0, draw_.get());
    game_->InitPlayfield();
    for (uint8_t& value : BlockValues) value = 0;
  }
  void TearDown() override {
    game_.reset();
    draw_.reset();
    testmode::Remove();
    LoggedTest::TearDown();
  }

  CGameLogic& Game() { return *game_; }
  CDraw& Draw() { return *draw_; }

  // The speeds of a level as its first level change sets them.
  void StartAtLevel(int32_t level, int32_t style = 0) {
    GlobalSettings.style = style;
    game_->level = level - 1;
    game_->CheckLevel();
  }
  // The falling piece, as NextPiece would leave it but at a chosen place.
  void Place(int32_t type, int32_t rotation, int32_t x, int32_t y, int32_t colour = 0) {
    game_->pieceType = type;
    game_->pieceRotation = rotation;
    game_->pieceColour = colour;
    game_->pieceX = x;
    game_->pieceY = y;
    game_->rowsDescended = y / kCellSize;
  }

  static void SetCell(int column, int row, uint8_t value = 0, uint8_t colour = 1) {
    Grid.occupancy[GridIndex(column, row)] = 1;
    Grid.value[GridIndex(column, row)] = value;
    Grid.colour[GridIndex(column, row)] = colour;
  }
  // Fills the row's ten playfield cells except the given grid columns.
  static void FillRow(int row, std::initializer_list<int> holes = {}) {
    for (int column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) {
      bool hole = false;
      for (int h : holes) hole = hole || h == column;
      if (!hole) SetCell(column, row);
    }
  }
  static bool Filled(int column, int row) { return Grid.occupancy[GridIndex(column, row)] != 0; }
  static int FilledInRow(int row) {
    int count = 0;
    for (int column = kFirstFieldColumn; column <= kLastFieldColumn; ++column) count += Filled(column, row);
    return count;
  }
  int CountLines(const std::string& line) const {
    int count = 0;
    for (const std::string& l : LogLines()) count += l == line;
    return count;
  }

 private:
  std::unique_ptr<CDraw> draw_;
  std::unique_ptr<CGameLogic> game_;
};
