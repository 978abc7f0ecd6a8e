// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX dump tool, run as a program through the shell: the decoder's pixels as a binary PPM, and
// the decoder's refusal as its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/host_process.h"
#include "support/test_support.h"
#include "unit/logged_fixture.h"
#include "writers/pcx_writer.h"

namespace {

using PcxDumpTool = LoggedTest;

TEST_F(PcxDumpTool, WritesTheDecodedPixels) {
  const std::string tool = std::string(OMBRIX_TOOLS_DIR) + "/pcxdump";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "pcxdump not built";
  const pcxwriter::Image image = pcxwriter::Pattern(11, 6, 3, 2);
  testsupport::WriteFile(Dir() / "in.pcx", pcxwriter::Encode(image));
  std::vector<uint8_t> bad = pcxwriter::Encode(pcxwriter::Pattern(4, 4));
  bad[0] = 0x0B;  // not a PCX manufacturer byte
  testsupport::WriteFile(Dir() / "bad.pcx", bad);
  const std::string in = (Dir() / "in.pcx").string(), out = (Dir() / "out.ppm").string();
  ASSERT_EQ(std::system((tool + " " + in + " " + out + " --bpp 4").c_str()), 0);
  std::string expected = "P6\n11 6\n255\n";
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 11; ++x) {
      for (int k = 0; k < 3; ++k) expected.push_back(static_cast<char>(image.At(x, y, k)));
    }
  }
  EXPECT_EQ(testsupport::ReadFile(out), expected);
  const std::string refused = tool + " " + (Dir() / "bad.pcx").string() + " " + out + " 2>" + (Dir() / "err.txt").string();
  EXPECT_EQ(testsupport::ExitCodeOf(std::system(refused.c_str())), 1);
  EXPECT_EQ(testsupport::ReadFile(Dir() / "err.txt"), "Invalid pcx file!!\n");
}

}  // namespace
