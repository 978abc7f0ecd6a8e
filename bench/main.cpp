// SPDX-License-Identifier: GPL-2.0-or-later
// The benchmark runner: runs every benchmark several times (interleaved, so ours and its peer share
// the machine's load), then prints each comparison row from the medians, and the other measurements.
// --ombrix_report=PATH also writes the rows as a Markdown table to PATH.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "compare.h"
#include "platform/loop/loop_start.h"

namespace {

// Seconds per iteration of each repetition, by benchmark name.
std::map<std::string, std::vector<double>> g_times;
std::vector<std::string> g_order;  // benchmark names as first seen

// Collects the times the comparison rows are computed from while the console table still prints as
// usual: main passes one Collector to every pass, and each call adds to g_times and g_order.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With repetitions on, the library also reports aggregates such as mean and median as runs.
      // Letting them in would count them as extra samples, and the check on iterations guards the
      // division below.
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
      // Only the base name and its arguments are used, so "delay_accuracy/ours" keeps that key
      // although the library appends iteration, repeat and manual-time suffixes to the full name.
      // BM_PlainScreenCopy with argument 24 becomes "BM_PlainScreenCopy/24".
      const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      // This test has to come before the push below, because g_times[name] creates the entry and
      // the name would then never look new.
      if (!g_times.count(name)) g_order.push_back(name);
      // The accumulated time covers all iterations of one repetition, in seconds, so the quotient
      // is one sample per repetition. For a manual-time benchmark it is the time handed to
      // SetIterationTime.
      g_times[name].push_back(run.real_accumulated_time / static_cast<double>(run.iterations));
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct Summary {
  bool present = false;
  double median = 0;
  double spread = 0;  // (max - min) / median over the repetitions
  size_t count = 0;
};

// Reduces a benchmark's repetitions to median and spread. A name without samples gives present ==
// false, and find is used so that asking does not create an empty entry.
Summary Summarise(const std::string& name) {
  Summary s;
  auto it = g_times.find(name);
  if (it == g_times.end() || it->second.empty()) return s;
  // Sorts a copy, which leaves g_times in the order the repetitions ran.
  std::vector<double> v = it->second;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  s.present = true;
  s.count = n;
  // Seven samples take v[3]; four take the mean of v[1] and v[2].
  s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  // Samples 0.9, 1.0 and 1.2 give (1.2 - 0.9) / 1.0 = 0.3. A zero median gives 0 instead of a
  // division by zero.
  s.spread = s.median > 0 ? (v.back() - v.front()) / s.median : 0;
  return s;
}

// A time in a unit that keeps the figures readable: both figures of a row share it.
struct Unit {
  const char* name;
  double perSecond;
};
// Each threshold is a tenth of its unit, so ms and us figures run from 0.1 up to 100: 0.05 s
// prints as 50 ms, and 5e-5 s as 50 us.
Unit UnitFor(double seconds) {
  if (seconds >= 1e-1) return {"s", 1};
  if (seconds >= 1e-4) return {"ms", 1e3};
  if (seconds >= 1e-7) return {"us", 1e6};
  return {"ns", 1e9};
}

// The format must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The outcome of one row. The pointer refers to the element in the registry's vector, so no row
// may be declared while results are in use. When missing is set, ratio, met and the texts keep
// their defaults.
struct RowResult {
  const bench::Comparison* row = nullptr;
  Summary ours, peer;
  bool missing = false;
  double ratio = 0;
  bool met = false;
  std::string unit;
  std::string oursText, peerText;
};

RowResult Evaluate(const bench::Comparison& row) {
  RowResult r;
  r.row = &row;
  r.ours = Summarise(row.name + "/ours");
  if (row.limitSeconds > 0) {
    // A fixed limit plays the peer's part: its seconds become the median, and the spread stays 0
    // because nothing was measured.
    r.peer.present = true;
    r.peer.median = row.limitSeconds;
  } else {
    r.peer = Summarise(row.name + "/peer");
  }
  // A median of zero counts as missing too, since both medians serve as divisors below.
  r.missing = !r.ours.present || !r.peer.present || r.ours.median <= 0 || r.peer.median <= 0;
  if (r.missing) return r;
  // The smaller median picks the unit, so neither figure of the row shrinks to a string of leading
  // zeros.
  const Unit unit = UnitFor(std::min(r.ours.median, r.peer.median));
  r.unit = unit.name;
  r.oursText = Format("%.4g", r.ours.median * unit.perSecond);
  r.peerText = Format("%.4g", r.peer.median * unit.perSecond);
  if (row.goal == bench::Goal::kSpeedAtLeast) {
    // Ours at 5 us against a peer at 10 us gives 2. A target of 0.9 therefore lets ours take up to
    // about 1.11 times the peer's time.
    r.ratio = r.peer.median / r.ours.median;
    r.met = r.ratio >= row.target;
  } else {
    // The quotient is turned round here: 0.4 ms against a limit of 1 ms gives 0.4, which meets a
    // target of 1.
    r.ratio = r.ours.median / r.peer.median;
    r.met = r.ratio <= row.target;
  }
  return r;
}

const char* GoalSign(const bench::Comparison& row) { return row.goal == bench::Goal::kSpeedAtLeast ? ">=" : "<="; }

std::string Noise(const RowResult& r) {
  // The factor 50 is half the spread as a percentage: a spread of 0.08 prints as ±4%.
  std::string text = "ours ±" + Format("%.0f", 50 * r.ours.spread) + "%";
  if (r.row->limitSeconds <= 0) text += ", peer ±" + Format("%.0f", 50 * r.peer.spread) + "%";
  return text;
}

bool BelongsToARow(const std::string& name) {
  for (const bench::Comparison& row : bench::Declared()) {
    if (name == row.name + "/ours" || name == row.name + "/peer") return true;
  }
  return false;
}

std::string RowLine(const RowResult& r) {
  const bench::Comparison& row = *r.row;
  char goal[32];
  std::snprintf(goal, sizeof goal, "goal%s%g", GoalSign(row), row.target);
  if (r.missing) return row.name + " missing (no benchmark ran) " + goal;
  char text[512];
  std::snprintf(text, sizeof text, "%s ours=%s peer=%s %s ratio=%.3g %s %s (vs %s; noise %s)", row.name.c_str(),
                r.oursText.c_str(), r.peerText.c_str(), r.unit.c_str(), r.ratio, goal, r.met ? "met" : "MISSED",
                row.peer.c_str(), Noise(r).c_str());
  return text;
}

// Both forms of the row must fill the nine columns of kTableHead; the missing form leaves unit,
// ratio and noise blank.
std::string MarkdownRow(const RowResult& r) {
  const bench::Comparison& row = *r.row;
  const std::string goal =
      std::string(row.goal == bench::Goal::kSpeedAtLeast ? "≥ " : "cost ≤ ") + Format("%g", row.target);
  if (r.missing) return "| `" + row.name + "` | " + row.peer + " | – | – | | | " + goal + " | missing | |\n";
  return "| `" + row.name + "` | " + row.peer + " | " + r.oursText + " | " + r.peerText + " | " + r.unit + " | " +
         Format("%.3g", r.ratio) + " | " + goal + " | " + (r.met ? "yes" : "**no**") + " | " + Noise(r) + " |\n";
}

constexpr const char* kTableHead =
    "| Row | Peer or limit | Ours | Peer | Unit | Ratio | Goal | Met | Noise |\n"
    "|---|---|---|---|---|---|---|---|---|\n";

// first: every row from the whole run; reruns: the rows that missed, measured once more on their own.
void Report(const std::string& markdownPath, size_t repetitions, const std::vector<RowResult>& first,
            const std::vector<RowResult>& reruns, const std::vector<std::string>& others,
            const std::map<std::string, Summary>& otherFigures) {
  std::printf("\nComparison rows (medians of %zu repetitions; noise: half the spread between the fastest and slowest)\n",
              repetitions);
  int missed = 0, missing = 0;
  for (const RowResult& r : first) {
    missing += r.missing;
    // A missing row is not also a missed one, so the measured total below includes the missed
    // rows.
    missed += !r.missing && !r.met;
    std::printf("%s\n", RowLine(r).c_str());
  }
  std::printf("%zu rows: %zu measured, %d missed, %d missing\n", first.size(), first.size() - missing, missed, missing);
  if (!reruns.empty()) {
    std::printf("\nThe rows that missed, run again on their own\n");
    for (const RowResult& r : reruns) std::printf("%s\n", RowLine(r).c_str());
  }
  if (!others.empty()) std::printf("\nOther measurements (median time per iteration)\n");
  for (const std::string& name : others) {
    // at() throws on an unknown name, so each entry of others needs its figures in the map; main
    // fills the two together.
    const Summary& s = otherFigures.at(name);
    const Unit unit = UnitFor(s.median);
    std::printf("%s %.4g %s (noise ±%.0f%%)\n", name.c_str(), s.median * unit.perSecond, unit.name, 50 * s.spread);
  }
  if (!bench::Notes().empty()) std::printf("\nNotes\n");
  for (const std::string& note : bench::Notes()) std::printf("%s\n", note.c_str());

  if (markdownPath.empty()) return;
  std::ofstream md(markdownPath);
  md << kTableHead;
  for (const RowResult& r : first) md << MarkdownRow(r);
  if (!reruns.empty()) {
    md << "\nThe rows that missed, run again on their own straight after:\n\n" << kTableHead;
    for (const RowResult& r : reruns) md << MarkdownRow(r);
  }
  md << "\n| Other measurement | Median per iteration | Noise |\n|---|---|---|\n";
  for (const std::string& name : others) {
    const Summary& s = otherFigures.at(name);
    const Unit unit = UnitFor(s.median);
    md << "| `" << name << "` | " << Format("%.4g", s.median * unit.perSecond) << " " << unit.name << " | ±"
       << Format("%.0f", 50 * s.spread) << "% |\n";
  }
  if (!bench::Notes().empty()) md << "\n";
  for (const std::string& note : bench::Notes()) md << "- " << note << "\n";
}

// Reads whatever g_times holds at the moment, so main calls it before clearing the samples for the
// rerun.
std::vector<RowResult> EvaluateAll() {
  std::vector<RowResult> results;
  for (const bench::Comparison& row : bench::Declared()) results.push_back(Evaluate(row));
  return results;
}

// A filter that matches exactly the benchmarks of the given rows.
std::string RowFilter(const std::vector<const bench::Comparison*>& rows) {
  std::string names;
  for (const bench::Comparison* row : rows) {
    if (!names.empty()) names += "|";
    for (char c : row->name) {
      // Escapes characters special to a regular expression, so a dot in a row name matches only a
      // dot.
      if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) names += '\\';
      names += c;
    }
  }
  // The slash after the group keeps "plain_tiles_200_21x21_32" from also selecting
  // "plain_tiles_200_21x21_32_sdl". The end stays open because full names can carry suffixes after
  // "ours" or "peer".
  return "^(" + names + ")/(ours|peer)";
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int main(int argc, char** argv) {
  StartPlatform();
  std::string markdownPath;
  bool repetitionsGiven = false, interleavingGiven = false, filterGiven = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && StartsWith(argv[i], "--ombrix_report=")) {
      // The runner's own flag is kept out of args, since the library would reject it as
      // unrecognised. If it is given twice, the last path wins.
      markdownPath = argv[i] + std::strlen("--ombrix_report=");
      continue;
    }
    if (StartsWith(argv[i], "--benchmark_repetitions")) repetitionsGiven = true;
    if (StartsWith(argv[i], "--benchmark_filter")) filterGiven = true;
    if (StartsWith(argv[i], "--benchmark_enable_random_interleaving")) interleavingGiven = true;
    args.push_back(argv[i]);
  }
  // Defaults: seven interleaved repetitions, short ones, so a load spike hits one repetition of
  // each side rather than all of one side.
  static char repetitions[] = "--benchmark_repetitions=7";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char minTime[] = "--benchmark_min_time=0.1";
  bool minTimeGiven = false;
  for (char* arg : args) minTimeGiven = minTimeGiven || StartsWith(arg, "--benchmark_min_time");
  if (!repetitionsGiven) args.push_back(repetitions);
  if (!interleavingGiven) args.push_back(interleaving);
  if (!minTimeGiven) args.push_back(minTime);
  // Counted before the null terminator is added, matching argc, which excludes argv[argc].
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  // Initialize removes the flags it knows and lowers count, so whatever remains after the program
  // name is an error.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  Collector collector;
  std::vector<const bench::Comparison*> allRows;
  for (const bench::Comparison& row : bench::Declared()) allRows.push_back(&row);
  if (filterGiven) {
    // One pass without an explicit pattern, so that the caller's filter applies. Rows it leaves
    // out are reported as missing.
    benchmark::RunSpecifiedBenchmarks(&collector);
  } else {
    // The rows first, in a pass of their own, so that the two sides of a row run close together in
    // time; then everything else.
    const std::string rows = RowFilter(allRows);
    benchmark::RunSpecifiedBenchmarks(&collector, rows);
    // A leading minus inverts the filter, so this pass runs exactly what the first one left.
    benchmark::RunSpecifiedBenchmarks(&collector, "-" + rows);
  }
  size_t repetitionsRun = 0;
  // The largest count is taken because benchmarks may fix their own: delay_accuracy asks for 5
  // while the default is 7.
  for (const auto& entry : g_times) repetitionsRun = std::max(repetitionsRun, entry.second.size());
  const std::vector<RowResult> first = EvaluateAll();
  std::vector<std::string> others;
  std::map<std::string, Summary> otherFigures;
  for (const std::string& name : g_order) {
    if (BelongsToARow(name)) continue;
    others.push_back(name);
    // Summarised now, because a rerun empties g_times before the report is printed.
    otherFigures[name] = Summarise(name);
  }
  std::sort(others.begin(), others.end());

  // A row that missed runs once more on its own: a miss on both runs is not the machine's noise.
  std::vector<const bench::Comparison*> missedRows;
  for (const RowResult& r : first) {
    if (!r.missing && !r.met) missedRows.push_back(r.row);
  }
  std::vector<RowResult> reruns;
  if (!missedRows.empty()) {
    std::printf("\nRunning the rows that missed again\n");
    // Without this the rerun's samples would join the first run's and the medians would mix both.
    // Names are appended to g_order again, but it is not read after this point.
    g_times.clear();
    benchmark::RunSpecifiedBenchmarks(&collector, RowFilter(missedRows));
    for (const bench::Comparison* row : missedRows) reruns.push_back(Evaluate(*row));
  }
  Report(markdownPath, repetitionsRun, first, reruns, others, otherFigures);
  benchmark::Shutdown();
  // Missed or missing rows do not affect the exit status; they show only in the report.
  return 0;
}
