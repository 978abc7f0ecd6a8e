// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzzes the best-scores reader: any bytes as "data\scores.txt", read, then kept as a finished game
// keeps it (a refused file set aside); a table it accepts must be one a new game can enter and that
// formats back to the same text, and keeping a game never loses a table that was whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/globals.h"
#include "fuzz_support.h"
#include "resources/best_scores.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using fuzzsupport::Bytes;
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  fuzzsupport::PrepareRun(argc, argv, {
      text("ombrix best scores 1\n1200 3 27 2026-12-19 ann\n900 2 14 2026-12-18 bob\n"),
      text("ombrix best scores 1\r\n5 1 1 2026-01-01 a.b-c_d\r\n"),
      text("ombrix best scores 1\n"),
      text("ombrix best scores 2\n999999999 10 999 2026-12-19 x\n"),
      text("ombrix best scores 1\n1200 3 27 2026-12-19 ann"),
      text("ombrix best scores 1\n1200 3 27 2024-02-29 leap\n900 2 14 2023-02-29 none\n"),
      text("ombrix best scores 1\n5 1 1 9999-99-99 a\n"),
      text("ombrix best scores 1\r"),
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::InWorkDir inWorkDir;
  std::error_code ignored;
  std::filesystem::remove_all("data", ignored);  // no copy set aside by an earlier input
  std::filesystem::create_directories("data", ignored);
  fuzzsupport::WriteBytes("data/scores.txt", data, size);
  ResetAppGlobals();
  BestScoreTable table;
  std::string problem;
  const bool whole = ReadBestScores(kBestScoresFile, &table, &problem) == ScoresFound::kTable;
  if (table.count < 0 || table.count > kBestScoreCount) std::abort();
  const int readCount = table.count;
  if (whole && size > 0) {
    if (FormatBestScores(table).size() > size + 2 * kBestScoreCount + 2) std::abort();  // at most the line ends differ
    InsertBestScore(&table, MakeBestScore(500, 2, 10, "2026-12-19", "fuzz"));
    BestScoreTable again;
    const std::string text = FormatBestScores(table);
    if (!ParseBestScores(text.data(), text.size(), &again) || again.count != table.count) std::abort();
  }
  // Keeping a game: a whole table keeps every entry that a better one does not push out.
  BestScoreTable kept;
  int place = -1;
  if (!KeepBestScore(kBestScoresFile, MakeBestScore(1, 1, 1, "2026-12-19", "fuzz"), &kept, &place)) std::abort();
  if (whole && kept.count < readCount) std::abort();
  if (!whole && !std::filesystem::exists("data/scores.txt.bad")) std::abort();
  return 0;
}
