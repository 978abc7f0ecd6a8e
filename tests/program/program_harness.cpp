// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole program in the test back end, driven by a script of log-triggered steps.
#include "program/program_harness.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "app/entry.h"
#include "app/globals.h"
#include "app/mouse.h"
#include "common/log.h"
#include "game/game_logic.h"
#include "graphics/draw.h"
#include "jftool/jf_image.h"
#include "platform/display/display_headless.h"
#include "platform/input/input_mouse_headless.h"
#include "platform/core/core_test_mode.h"
#include "platform/loop/loop_start.h"
#include "resources/archive.h"
#include "sound/sound_system.h"
#include "support/test_support.h"
#include "writers/image_dump.h"

namespace programtest {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPollMs = 5;
constexpr const char* kScratchLog = "data/vexlin.log";

// Follows the log as it grows and fires the steps in turn.
class StepRunner {
 public:
  StepRunner(const std::vector<Step>& steps, bool keepLines, std::filesystem::path logFile)
      : steps_(steps), keepLines_(keepLines), logFile_(std::move(logFile)) {
    for (const Step& step : steps_) {
      if (!step.logLine.empty()) counts_[step.logLine] = 0;
    }
  }

  void Poll() {
    ReadNewLines();
    while (current_ < steps_.size() && !pending_) {
      const Step& step = steps_[current_];
      if (!step.logLine.empty() && Count(step.logLine) < step.occurrence) break;
      pending_ = true;
      const size_t index = current_;
      testmode::At(testmode::Now() + step.delayMs, [this, index] {
        if (steps_[index].action) steps_[index].action();
        ++current_;
        pending_ = false;
      });
    }
    testmode::At(testmode::Now() + kPollMs, [this] { Poll(); });
  }

  size_t Done() const { return current_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::vector<uint32_t>& Times() const { return times_; }

 private:
  int Count(const std::string& line) const {
    const auto found = counts_.find(line);
    return found == counts_.end() ? 0 : found->second;
  }

  void ReadNewLines() {
    std::ifstream in(logFile_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(offset_));
    std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t start = 0;
    for (size_t end; (end = chunk.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = chunk.substr(start, end - start);
      const auto counted = counts_.find(line);
      if (counted != counts_.end()) ++counted->second;
      if (!keepLines_) continue;
      lines_.push_back(std::move(line));
      times_.push_back(testmode::Now());
    }
    offset_ += start;
  }

  const std::vector<Step>& steps_;
  const bool keepLines_;
  const std::filesystem::path logFile_;
  std::map<std::string, int> counts_;  // the lines that steps wait for, as often as they came
  std::vector<std::string> lines_;
  std::vector<uint32_t> times_;
  size_t offset_ = 0;
  size_t current_ = 0;
  bool pending_ = false;
};

// The game directory whose data the runs copy: the build's own, or the one OMBRIX_TEST_GAME_DIR
// names (scripts/same_log.sh plays two checkouts on one checkout's data).
fs::path GameDirectory() {
  const char* other = std::getenv("OMBRIX_TEST_GAME_DIR");
  return other != nullptr && *other != '\0' ? fs::path(other) : fs::path(OMBRIX_GAME_DIR);
}

// Every member as a plain file in the current folder, the first of each name, as jftool extract
// writes them. Done here rather than by running jftool: under Wine that is a command shell and a
// second program, and a busy machine has been seen to fail starting them.
void ExtractArchiveHere(const fs::path& archivePath) {
  const std::string bytes = testsupport::ReadFile(archivePath);
  const jftool::Bytes archive(bytes.begin(), bytes.end());
  std::vector<jftool::Member> members;
  std::string why;
  if (!jftool::ReadDirectory(archive, &members, &why)) {
    throw std::runtime_error("cannot read " + archivePath.string() + ": " + why);
  }
  for (const jftool::Member* member : jftool::FirstOfEachName(members)) {
    if (jftool::RefusedName(member->name) != nullptr) continue;
    const auto first = archive.begin() + member->offset;
    testsupport::WriteFile(member->name, std::string(first, first + member->size));
    if (!fs::is_regular_file(member->name)) throw std::runtime_error("cannot write " + member->name);
  }
}

void CopyGameDirectory(const Run& run) {
  const fs::path game = GameDirectory();
  // File by file: a directory copied over an existing one fails with mingw-w64's library.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game / "data")) {
    const fs::path target = "data" / entry.path().lexically_relative(game / "data");
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      fs::create_directories(target.parent_path());
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
  fs::remove(kScratchLog);
  if (run.plainFiles) {
    ExtractArchiveHere("data/vexlin.jf");
    fs::remove("data/vexlin.jf");
    for (const std::string& name : run.remove) fs::remove(name);
    if (run.withoutDataFolder) fs::remove_all("data");
  }
  if (!run.settings.empty()) testsupport::WriteFile("vexlin.cfg", run.settings);
}

void ResetProgramState() {
  ResetAppGlobals();
  ResetSoundGlobals();
  ResetMouseGlobals();
  JfResetArchive();
}

// A start-up failure leaves its objects behind, as the program does; the test cleans up.
void ReleaseLeftovers() {
  delete DrawObject;
  DrawObject = nullptr;
  delete GameLogic;
  GameLogic = nullptr;
  delete Log;
  Log = nullptr;
  // So are the mouse's objects when the mouse was never released (or turned off by a failure).
  if (MouseDevice) MouseDevice->Release();
  MouseDevice = nullptr;
  if (DirectInputObject) DirectInputObject->Release();
  DirectInputObject = nullptr;
}

}  // namespace

namespace {
// Inside a function, so a hook set from another file's static initialiser is kept.
std::function<void(const fs::path&)>& AfterEveryRun() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}
}  // namespace

void SetAfterEveryRun(std::function<void(const fs::path& logFile)> hook) { AfterEveryRun() = std::move(hook); }

fs::path ArtefactsDir() {
  fs::path dir = fs::path(OMBRIX_GAME_DIR).parent_path() / "test-artefacts";
  fs::create_directories(dir);
  return dir;
}

Outcome RunProgram(const Run& run) {
  StartPlatform();  // as main() starts it; a no-op from the second run on
  testsupport::ScratchDir scratch;
  if (run.copyGameDirectory) CopyGameDirectory(run);
  const fs::path logFile = run.logFile.empty() ? fs::path(kScratchLog) : run.logFile;
  // The steps count lines from the start: a log of an earlier run must not be read as this one's.
  std::error_code ignored;
  fs::remove(logFile, ignored);
  testmode::Scope scope({.clockStart = 100000, .clockStep = 1});
  ResetProgramState();
  if (run.beforeStart) run.beforeStart();
  StepRunner runner(run.steps, run.keepSeenLines, logFile);
  testmode::At(0, [&runner] { runner.Poll(); });

  Outcome outcome;
  outcome.result = OmbrixMain(nullptr);
  if (run.afterRun) run.afterRun();
  if (AfterEveryRun()) AfterEveryRun()(logFile);
  outcome.stepsDone = runner.Done();
  outcome.seenLines = runner.Lines();
  outcome.seenAt = runner.Times();
  outcome.messageBoxes = testmode::MessageBoxes();
  ReleaseLeftovers();
  ResetProgramState();
  outcome.log = testsupport::ReadLines(logFile);
  return outcome;
}

uint32_t SeenAt(const Outcome& outcome, const std::string& line, int occurrence) {
  for (size_t i = 0; i < outcome.seenLines.size(); ++i) {
    if (outcome.seenLines[i] == line && --occurrence == 0) return outcome.seenAt[i];
  }
  return UINT32_MAX;
}

std::function<void()> Tap(int virtualKey, uint32_t holdMs) {
  return [virtualKey, holdMs] { testmode::TapKey(virtualKey, testmode::Now(), holdMs); };
}

std::function<void()> TurnWheel() {
  return [] { mousetest::SetMouseScript({{testmode::Now(), 0, 0, 1}, {testmode::Now() + 1, 0, 0, 0}}); };
}

std::function<void()> Dump(const std::string& name) {
  return [name] { imagedump::DumpPng(displaytest::Primary(), (ArtefactsDir() / (name + ".png")).string()); };
}

std::string Settings(const std::vector<std::string>& lines) {
  std::ostringstream text;
  text << "logging 1\nsfx 1\nmusic 1\nlevel 1\nstyle 0\nblitter 0\nxres 640\nyres 480\n";
  for (const std::string& line : lines) text << line << "\n";
  text << "end\n";
  return text.str();
}

}  // namespace programtest
