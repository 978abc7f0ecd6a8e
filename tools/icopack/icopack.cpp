// SPDX-License-Identifier: GPL-2.0-or-later
// icopack: the program's Windows icon from the generated icon pictures.
//   icopack OUT.ico IN.png...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "writers/file_bytes.h"
#include "writers/ico_writer.h"

// Reads each PNG named after the output whole into memory, in command-line order, has IcoOfPngs
// join them into one icon and writes the result last. An unreadable or refused picture therefore
// ends the run before the output is written; an empty icon is the sign of refusal. Wrong usage
// returns 2, other failures 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icopack OUT.ico IN.png...\n");
    return 2;
  }
  std::vector<std::vector<uint8_t>> pngs;
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "icopack: cannot read %s\n", argv[i]);
      return 1;
    }
    pngs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  const std::vector<uint8_t> ico = IcoOfPngs(pngs);
  if (ico.empty()) {
    std::fprintf(stderr, "icopack: every picture must be a PNG at most 256 pixels square\n");
    return 1;
  }
  if (!WriteFileBytes(argv[1], ico)) {
    std::fprintf(stderr, "icopack: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
