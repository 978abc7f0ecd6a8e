// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole program in the test back end: a scratch game directory, settings, a script of
// steps that wait for log lines and then press keys, turn the wheel or dump the screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace programtest {

// Log lines the whole-program tests wait for or look for.
inline const std::string kMenuUp = "Finished decoding pcx file : menu02.pcx";
inline const std::string kClosingBanner = "--** Ended Logging **---------------------------------------";
// The quit sequence from the quit entry to the log's last line.
inline const std::vector<std::string> kShutdownLines = {"quit selected..",
                                                        "Cleaning up Sound engine...",
                                                        "Recieved quit message - deleting objects..",
                                                        "Drawobject deleted...",
                                                        "Game logic object deleted..",
                                                        "Log object will be deleted now",
                                                        "****** END OF LOG ********",
                                                        kClosingBanner};

// One step: wait until `logLine` has appeared `occurrence` times in the log (an empty line waits for
// nothing), then `delayMs` later run `action`. The next step starts waiting after that.
struct Step {
  std::string logLine;
  int occurrence = 1;
  uint32_t delayMs = 0;
  std::function<void()> action;
};

struct Run {
  std::string settings;              // contents of vexlin.cfg; empty: no settings file
  bool plainFiles = false;           // unpack the archive into plain files and drop it
  std::vector<std::string> remove;   // game files to delete after unpacking (with plainFiles)
  std::function<void()> beforeStart; // extra test switches
  std::vector<Step> steps;
  bool withoutDataFolder = false;    // with plainFiles: the "data" folder is taken away after unpacking
  std::function<void()> afterRun;    // runs as soon as the program has returned, before any clean-up
  // Keep every log line with the time it was seen (Outcome::seenLines); a long run that only needs
  // its steps turns this off, so the harness's memory does not grow with the log.
  bool keepSeenLines = true;
  // false: nothing is copied into the scratch folder, which is only the working directory; the
  // program finds its files where beforeStart's host setting places them (an installed tree).
  bool copyGameDirectory = true;
  // The log the steps follow and the outcome reads; empty: data/vexlin.log in the scratch folder.
  std::filesystem::path logFile;
};

struct Outcome {
  int result = -1;
  std::vector<std::string> log;
  std::vector<std::string> messageBoxes;
  size_t stepsDone = 0;
  // The log's lines as the steps saw them come, each with the virtual time when it was first seen
  // (steps look every few milliseconds, so a time is late by at most that much).
  std::vector<std::string> seenLines;
  std::vector<uint32_t> seenAt;
};

// When the `occurrence`-th copy of `line` was first seen; UINT32_MAX when it never was.
uint32_t SeenAt(const Outcome& outcome, const std::string& line, int occurrence = 1);

// Builds the game directory in a scratch folder (unless told not to), runs OmbrixMain there and
// cleans up after it.
Outcome RunProgram(const Run& run);

// Runs after every program run, after the run's own afterRun and before any clean-up, with the
// run's log file (scripts/same_log.sh collects every run's log this way); an empty one: nothing.
void SetAfterEveryRun(std::function<void(const std::filesystem::path& logFile)> hook);

// Actions for steps.
std::function<void()> Tap(int virtualKey, uint32_t holdMs = 30);
std::function<void()> TurnWheel();
std::function<void()> Dump(const std::string& name);  // the primary surface as <artefacts>/<name>.png

// Where dumps go.
std::filesystem::path ArtefactsDir();
// The shipped settings with some keys replaced ("key value" lines, before "end").
std::string Settings(const std::vector<std::string>& lines);

}  // namespace programtest
