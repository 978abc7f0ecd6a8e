// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows icon file: its directory names each PNG's size and place, and it refuses what an icon
// directory cannot hold.
#include "writers/ico_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The first bytes of a PNG: the signature and the header chunk's width and height, then a payload.
std::vector<uint8_t> FakePng(uint32_t width, uint32_t height, size_t payload) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(side >> shift));
  }
  png.resize(png.size() + payload, 0x55);
  return png;
}

uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

TEST(IcoWriter, DirectoryNamesEverySizeAndWherePicturesLie) {
  const std::vector<std::vector<uint8_t>> pngs = {FakePng(48, 48, 3), FakePng(256, 256, 10)};
  const std::vector<uint8_t> ico = IcoOfPngs(pngs);
  ASSERT_EQ(ico.size(), 6 + 2 * 16 + pngs[0].size() + pngs[1].size());
  EXPECT_EQ(ico[2], 1) << "an icon, not a cursor";
  EXPECT_EQ(ico[4], 2) << "two pictures";
  EXPECT_EQ(ico[6], 48);
  EXPECT_EQ(ico[6 + 16], 0) << "256 is written as 0";
  EXPECT_EQ(ico[7 + 16], 0);
  EXPECT_EQ(Little32(ico, 6 + 8), pngs[0].size());
  EXPECT_EQ(Little32(ico, 6 + 12), 6 + 2 * 16u);
  EXPECT_EQ(Little32(ico, 6 + 16 + 12), 6 + 2 * 16 + pngs[0].size());
  EXPECT_EQ(std::vector<uint8_t>(ico.end() - static_cast<long>(pngs[1].size()), ico.end()), pngs[1]);
}

TEST(IcoWriter, RefusesWhatIsNoPngOrTooLarge) {
  EXPECT_TRUE(IcoOfPngs({FakePng(257, 16, 0)}).empty());
  EXPECT_TRUE(IcoOfPngs({FakePng(0, 16, 0)}).empty());
  EXPECT_TRUE(IcoOfPngs({std::vector<uint8_t>(40, 0)}).empty());
  EXPECT_TRUE(IcoOfPngs({FakePng(16, 16, 0), std::vector<uint8_t>(8, 0x89)}).empty()) << "one bad picture spoils the file";
}

}  // namespace
