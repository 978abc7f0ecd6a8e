// The shipped program at rest: its CPU time over wall time in the intro, the menu, help and a game,
// run from a copy of its game directory on an X server of its own (Xvfb) with SDL's dummy audio
// driver and driven by real key presses (xdotool); and how often its main thread wakes in the menu.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compare.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum State { kIntro, kMenu, kHelp, kGame, kStates };

// The limits are CPU seconds per wall second: 0.05 is 5 % of one core.
OMBRIX_COMPARISON({"cpu_intro", "5 % of one core (CPU time per second)", bench::Goal::kCostAtMost, 1.0, 0.05});
OMBRIX_COMPARISON({"cpu_menu", "2 % of one core (CPU time per second)", bench::Goal::kCostAtMost, 1.0, 0.02});
OMBRIX_COMPARISON({"cpu_help", "2 % of one core (CPU time per second)", bench::Goal::kCostAtMost, 1.0, 0.02});
OMBRIX_COMPARISON({"cpu_game", "5 % of one core (CPU time per second)", bench::Goal::kCostAtMost, 1.0, 0.05});

constexpr double kMeasureSeconds = 2.5;
constexpr double kGameSeconds = 6.0;
constexpr const char* kMenuUp = "Finished decoding pcx file : menu02.pcx";

bool OnPath(const char* tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

void Pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Starts a program; `directory` empty: the current one. Returns its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::string& directory = "", int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
  // The other benchmarks put this process on SDL's dummy video driver; the program gets the X server.
  unsetenv("SDL_VIDEODRIVER");
  const int null = open("/dev/null", O_RDWR);
  dup2(null, 1);
  dup2(null, 2);
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keepFd) close(fd);
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

int RunTool(const std::vector<std::string>& args) {
  const pid_t pid = Spawn(args);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void KeyDown(const std::string& key) { RunTool({"xdotool", "keydown", key}); }
void KeyUp(const std::string& key) { RunTool({"xdotool", "keyup", key}); }
// Held as long as a player holds a key: the game reads held keys.
void Tap(const std::string& key, double holdSeconds = 0.15, double after = 0.3) {
  KeyDown(key);
  Pause(holdSeconds);
  KeyUp(key);
  Pause(after);
}

// The process's time on a CPU, every thread, in seconds (the scheduler's own count, in nanoseconds).
double CpuSeconds(pid_t pid) {
  double total = 0;
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    unsigned long long onCpu = 0;
    if (stat >> onCpu) total += static_cast<double>(onCpu) * 1e-9;
  }
  return total;
}

long VoluntarySwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.compare(0, key.size(), key) == 0) return std::atol(line.c_str() + key.size());
  }
  return -1;
}

struct Window {
  double cpu = 0;  // CPU seconds per wall second
  double wakeupsPerSecond = 0;
  bool measured = false;
};

Window Measure(pid_t pid, double seconds) {
  Window w;
  const double cpu0 = CpuSeconds(pid);
  const long switches0 = VoluntarySwitches(pid);
  const Clock::time_point start = Clock::now();
  Pause(seconds);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  w.cpu = (CpuSeconds(pid) - cpu0) / wall;
  w.wakeupsPerSecond = static_cast<double>(VoluntarySwitches(pid) - switches0) / wall;
  w.measured = kill(pid, 0) == 0;
  return w;
}

// A game as a player plays one, without looking: pieces steered and turned with held and tapped
// keys, soft and hard drops, a bomb fired if one is armed.
void PlayBlind(double seconds) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const char* sides[] = {"Left", "Right"};
  for (int piece = 0; Clock::now() < end; ++piece) {
    if (piece % 3 == 1) Tap("Up", 0.1, 0.1);
    Tap(sides[piece % 2], 0.1 + 0.12 * (piece % 4), 0.1);
    Tap("Down", 0.3, 0.05);
    Tap("space", 0.1, 0.3);
    Tap("Control_L", 0.1, 0.1);
  }
}

struct Session {
  bool ran = false;
  std::string error;
  Window states[kStates];
  bool used[kStates] = {};
  std::string notes;
};
Session session;

std::string ReadLog(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

bool WaitForLine(const fs::path& log, const std::string& line, int occurrence, pid_t game, double limit) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
  while (Clock::now() < end) {
    if (Count(ReadLog(log), line) >= occurrence) return true;
    if (kill(game, 0) != 0) return false;
    Pause(0.05);
  }
  return false;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) Pause(0.05);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
}

// Starts Xvfb on a display it picks itself; returns the display (":N") or "".
std::string StartServer(pid_t* server) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "";
  *server = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                  "", pipeFds[1]);
  close(pipeFds[1]);
  std::string number;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  return number.empty() ? "" : ":" + number;
}

void RunSession() {
  session = Session{};
  session.ran = true;
  if (!OnPath("Xvfb") || !OnPath("xdotool")) {
    session.error = "needs Xvfb and xdotool";
    return;
  }
  std::error_code ignored;
  const fs::path work = fs::temp_directory_path() / ("ombrix-cpu-" + std::to_string(getpid()));
  fs::remove_all(work, ignored);
  fs::copy(OMBRIX_GAME_DIR, work, fs::copy_options::recursive, ignored);
  const fs::path log = work / "data" / "vexlin.log";
  fs::remove(log, ignored);

  pid_t server = -1, game = -1;
  const std::string display = StartServer(&server);
  const char* oldDisplay = std::getenv("DISPLAY");
  const std::string keptDisplay = oldDisplay ? oldDisplay : "";
  if (display.empty()) {
    session.error = "Xvfb did not start";
  } else {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    for (int i = 0; i < 100 && RunTool({"xdotool", "getdisplaygeometry"}) != 0; ++i) Pause(0.05);
    game = Spawn({"./ombrix"}, work.string());
    unsetenv("SDL_AUDIODRIVER");
    if (!WaitForLine(log, "About to create avi surface", 1, game, 60)) {
      session.error = "the intro did not start";
    } else {
      RunTool({"xdotool", "mousemove", "640", "512"});  // the pointer's window has the keyboard
      Pause(0.3);
      session.states[kIntro] = Measure(game, 1.5);
      if (Count(ReadLog(log), kMenuUp) > 0) session.notes += "the intro ended before its measurement did; ";
      Tap("Escape");
      if (!WaitForLine(log, kMenuUp, 1, game, 30)) session.error = "no menu";
    }
    if (session.error.empty()) {
      Pause(0.5);
      session.states[kMenu] = Measure(game, kMeasureSeconds);
      Tap("Down");
      Tap("Down");
      Tap("Return");
      if (!WaitForLine(log, "Finished decoding pcx file : help.pcx", 1, game, 30)) session.error = "no help";
    }
    if (session.error.empty()) {
      Pause(0.5);
      session.states[kHelp] = Measure(game, kMeasureSeconds);
      Tap("Escape");
      if (!WaitForLine(log, kMenuUp, 2, game, 30)) session.error = "no menu after help";
    }
    if (session.error.empty()) {
      Pause(0.3);
      Tap("Up");
      Tap("Up");
      Tap("Return");
      if (!WaitForLine(log, "****** Changing level to level", 1, game, 30)) session.error = "no game";
    }
    if (session.error.empty()) {
      Pause(0.3);
      std::thread player(PlayBlind, kGameSeconds);
      session.states[kGame] = Measure(game, kGameSeconds);
      player.join();
      const std::string text = ReadLog(log);
      session.notes += "the game: " + std::to_string(Count(text, "Scored a bomb..")) + " bombs scored, " +
                       std::to_string(Count(text, "Fired an effect..")) + " fired; ";
    }
  }
  Stop(game);
  Stop(server);
  if (keptDisplay.empty()) {
    unsetenv("DISPLAY");
  } else {
    setenv("DISPLAY", keptDisplay.c_str(), 1);
  }
  fs::remove_all(work, ignored);
  const Window& menu = session.states[kMenu];
  if (menu.measured) {
    char text[160];
    std::snprintf(text, sizeof text, "main thread wakeups in the menu: %.0f a second (voluntary context switches)",
                  menu.wakeupsPerSecond);
    bench::Note(text);
  }
  if (!session.notes.empty()) bench::Note("program run: " + session.notes);
}

void ProgramCpu(benchmark::State& state, State which) {
  // A row run a second time (the runner reruns rows that missed) gets a session of its own.
  if (!session.ran || session.used[which]) RunSession();
  session.used[which] = true;
  const Window& w = session.states[which];
  for (auto _ : state) {
    if (!session.error.empty() || !w.measured) {
      state.SkipWithError(session.error.empty() ? "the program ended early" : session.error.c_str());
      break;
    }
    state.SetIterationTime(w.cpu);
  }
}

}  // namespace

BENCHMARK_CAPTURE(ProgramCpu, intro, kIntro)->Name("cpu_intro/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, menu, kMenu)->Name("cpu_menu/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, help, kHelp)->Name("cpu_help/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, game, kGame)->Name("cpu_game/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
