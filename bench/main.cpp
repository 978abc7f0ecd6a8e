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

namespace {

// Seconds per iteration of each repetition, by benchmark name.
std::map<std::string, std::vector<double>> g_times;
std::vector<std::string> g_order;  // benchmark names as first seen

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0) continue;
      const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      if (!g_times.count(name)) g_order.push_back(name);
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

Summary Summarise(const std::string& name) {
  Summary s;
  auto it = g_times.find(name);
  if (it == g_times.end() || it->second.empty()) return s;
  std::vector<double> v = it->second;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  s.present = true;
  s.count = n;
  s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  s.spread = s.median > 0 ? (v.back() - v.front()) / s.median : 0;
  return s;
}

// A time in a unit that keeps the figures readable: both figures of a row share it.
struct Unit {
  const char* name;
  double perSecond;
};
Unit UnitFor(double seconds) {
  if (seconds >= 1e-1) return {"s", 1};
  if (seconds >= 1e-4) return {"ms", 1e3};
  if (seconds >= 1e-7) return {"us", 1e6};
  return {"ns", 1e9};
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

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
    r.peer.present = true;
    r.peer.median = row.limitSeconds;
  } else {
    r.peer = Summarise(row.name + "/peer");
  }
  r.missing = !r.ours.present || !r.peer.present || r.ours.median <= 0 || r.peer.median <= 0;
  if (r.missing) return r;
  const Unit unit = UnitFor(std::min(r.ours.median, r.peer.median));
  r.unit = unit.name;
  r.oursText = Format("%.4g", r.ours.median * unit.perSecond);
  r.peerText = Format("%.4g", r.peer.median * unit.perSecond);
  if (row.goal == bench::Goal::kSpeedAtLeast) {
    r.ratio = r.peer.median / r.ours.median;
    r.met = r.ratio >= row.target;
  } else {
    r.ratio = r.ours.median / r.peer.median;
    r.met = r.ratio <= row.target;
  }
  return r;
}

const char* GoalSign(const bench::Comparison& row) { return row.goal == bench::Goal::kSpeedAtLeast ? ">=" : "<="; }

std::string Noise(const RowResult& r) {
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

void Report(const std::string& markdownPath, size_t repetitions) {
  std::vector<RowResult> results;
  for (const bench::Comparison& row : bench::Declared()) results.push_back(Evaluate(row));

  std::printf("\nComparison rows (medians of %zu repetitions; noise: half the spread between the fastest and slowest)\n",
              repetitions);
  int missed = 0, missing = 0;
  for (const RowResult& r : results) {
    const bench::Comparison& row = *r.row;
    if (r.missing) {
      ++missing;
      std::printf("%s missing (no benchmark ran) goal%s%g\n", row.name.c_str(), GoalSign(row), row.target);
      continue;
    }
    if (!r.met) ++missed;
    std::printf("%s ours=%s peer=%s %s ratio=%.3g goal%s%g %s (vs %s; noise %s)\n", row.name.c_str(),
                r.oursText.c_str(), r.peerText.c_str(), r.unit.c_str(), r.ratio, GoalSign(row), row.target,
                r.met ? "met" : "MISSED", row.peer.c_str(), Noise(r).c_str());
  }
  std::printf("%zu rows: %zu measured, %d missed, %d missing\n", results.size(), results.size() - missing, missed,
              missing);

  std::vector<std::string> others;
  for (const std::string& name : g_order) {
    if (!BelongsToARow(name)) others.push_back(name);
  }
  if (!others.empty()) std::printf("\nOther measurements (median time per iteration)\n");
  for (const std::string& name : others) {
    const Summary s = Summarise(name);
    const Unit unit = UnitFor(s.median);
    std::printf("%s %.4g %s (noise ±%.0f%%)\n", name.c_str(), s.median * unit.perSecond, unit.name, 50 * s.spread);
  }

  if (markdownPath.empty()) return;
  std::ofstream md(markdownPath);
  md << "| Row | Peer or limit | Ours | Peer | Unit | Ratio | Goal | Met | Noise |\n";
  md << "|---|---|---|---|---|---|---|---|---|\n";
  for (const RowResult& r : results) {
    const bench::Comparison& row = *r.row;
    const std::string goal = std::string(row.goal == bench::Goal::kSpeedAtLeast ? "≥ " : "cost ≤ ") +
                             Format("%g", row.target);
    if (r.missing) {
      md << "| `" << row.name << "` | " << row.peer << " | – | – | | | " << goal << " | missing | |\n";
      continue;
    }
    md << "| `" << row.name << "` | " << row.peer << " | " << r.oursText << " | " << r.peerText << " | " << r.unit
       << " | " << Format("%.3g", r.ratio) << " | " << goal << " | " << (r.met ? "yes" : "**no**") << " | "
       << Noise(r) << " |\n";
  }
  md << "\n| Other measurement | Median per iteration | Noise |\n|---|---|---|\n";
  for (const std::string& name : others) {
    const Summary s = Summarise(name);
    const Unit unit = UnitFor(s.median);
    md << "| `" << name << "` | " << Format("%.4g", s.median * unit.perSecond) << " " << unit.name << " | ±"
       << Format("%.0f", 50 * s.spread) << "% |\n";
  }
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int main(int argc, char** argv) {
  std::string markdownPath;
  bool repetitionsGiven = false, interleavingGiven = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && StartsWith(argv[i], "--ombrix_report=")) {
      markdownPath = argv[i] + std::strlen("--ombrix_report=");
      continue;
    }
    if (StartsWith(argv[i], "--benchmark_repetitions")) repetitionsGiven = true;
    if (StartsWith(argv[i], "--benchmark_enable_random_interleaving")) interleavingGiven = true;
    args.push_back(argv[i]);
  }
  // Defaults: five interleaved repetitions, short ones, so a load spike hits one repetition of
  // each side rather than all of one side.
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  static char minTime[] = "--benchmark_min_time=0.2";
  bool minTimeGiven = false;
  for (char* arg : args) minTimeGiven = minTimeGiven || StartsWith(arg, "--benchmark_min_time");
  if (!repetitionsGiven) args.push_back(repetitions);
  if (!interleavingGiven) args.push_back(interleaving);
  if (!minTimeGiven) args.push_back(minTime);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  size_t repetitionsRun = 0;
  for (const auto& entry : g_times) repetitionsRun = std::max(repetitionsRun, entry.second.size());
  Report(markdownPath, repetitionsRun);
  benchmark::Shutdown();
  return 0;
}
