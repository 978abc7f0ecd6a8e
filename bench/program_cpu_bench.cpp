// SPDX-License-Identifier: GPL-2.0-or-later
// The shipped program at rest: its CPU time over wall time in the intro, the menu, help and a game,
// run from a copy of its game directory on an X server of its own (Xvfb, 1280x1024: the window at
// scale 2) with SDL's dummy audio driver and driven by real key presses (xdotool); beside it, in the
// same seconds, Debian's Quadrapassel in a game on an X server of its own; and how often our main
// thread wakes in the menu.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The measured windows: ours in each place, and the peer's game in the same seconds as ours.
enum State { kIntro, kMenu, kHelp, kGame, kPeerGame, kStates };

// Figures are CPU seconds per wall second: 0.01 is 1 % of one core. Where a peer does the same job in
// the same run the row is held against it; the menu and help have none and keep a fixed limit.
OMBRIX_COMPARISON({"cpu_intro_2x", "our game in the same run", bench::Goal::kCostAtMost, 1.0});
OMBRIX_COMPARISON({"cpu_menu_2x", "1 % of one core (CPU time per second)", bench::Goal::kCostAtMost, 1.0, 0.01});
OMBRIX_COMPARISON({"cpu_help_2x", "2 % of one core (CPU time per second)", bench::Goal::kCostAtMost, 1.0, 0.02});
OMBRIX_COMPARISON({"cpu_game_2x", "Quadrapassel in a game, same seconds, own Xvfb", bench::Goal::kCostAtMost, 1.0});

constexpr double kMeasureSeconds = 2.5;
constexpr double kGameSeconds = 6.0;
constexpr const char* kMenuUp = "Finished decoding pcx file : menu02.pcx";
// Quadrapassel's window at its first size: the play button, in the window's own coordinates, and a
// place on its well where the pointer gives it the keyboard (there is no window manager).
constexpr const char* kPeerPlayButton[] = {"492", "536"};
constexpr const char* kPeerWell[] = {"200", "300"};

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

// xdotool on the given X server (empty: the one in DISPLAY).
int Xdo(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  if (!display.empty()) args.insert(args.begin(), {"env", "DISPLAY=" + display});
  return RunTool(args);
}

// What a command printed on standard output (its first line).
std::string FirstLine(const std::string& command) {
  std::string line;
  if (FILE* out = popen(command.c_str(), "r")) {
    char text[256];
    if (std::fgets(text, sizeof text, out)) line = text;
    pclose(out);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line.substr(std::min(line.size(), line.find_first_not_of(' ')));
}

void KeyDown(const std::string& key, const std::string& display = "") { Xdo(display, {"keydown", key}); }
void KeyUp(const std::string& key, const std::string& display = "") { Xdo(display, {"keyup", key}); }
// Held as long as a player holds a key: the game reads held keys.
void Tap(const std::string& key, double holdSeconds = 0.15, double after = 0.3, const std::string& display = "") {
  KeyDown(key, display);
  Pause(holdSeconds);
  KeyUp(key, display);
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

// Both processes over the same seconds (a second pid of 0: only the first).
void MeasureBoth(pid_t pid, Window* w, pid_t other, Window* otherWindow, double seconds) {
  const double cpu0 = CpuSeconds(pid), otherCpu0 = other > 0 ? CpuSeconds(other) : 0;
  const long switches0 = VoluntarySwitches(pid);
  const Clock::time_point start = Clock::now();
  Pause(seconds);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  w->cpu = (CpuSeconds(pid) - cpu0) / wall;
  w->wakeupsPerSecond = static_cast<double>(VoluntarySwitches(pid) - switches0) / wall;
  w->measured = kill(pid, 0) == 0;
  if (other > 0) {
    otherWindow->cpu = (CpuSeconds(other) - otherCpu0) / wall;
    otherWindow->measured = kill(other, 0) == 0;
  }
}

Window Measure(pid_t pid, double seconds) {
  Window w;
  MeasureBoth(pid, &w, 0, nullptr, seconds);
  return w;
}

// A game as a player plays one, without looking: pieces steered and turned with held and tapped
// keys, soft and hard drops, a bomb fired if one is armed.
// The peer plays the same way on its own X server.
void PlayBlind(double seconds, const std::string& display) {
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const char* sides[] = {"Left", "Right"};
  for (int piece = 0; Clock::now() < end; ++piece) {
    if (piece % 3 == 1) Tap("Up", 0.1, 0.1, display);
    Tap(sides[piece % 2], 0.1 + 0.12 * (piece % 4), 0.1, display);
    Tap("Down", 0.3, 0.05, display);
    Tap("space", 0.1, 0.3, display);
    Tap("Control_L", 0.1, 0.1, display);
  }
}

struct Session {
  bool ran = false;
  std::string error;
  Window states[kStates];
  bool used[kStates + 1] = {};  // by the benchmarks' own slots (Slot below)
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

// Debian installs it among the games, which a root shell's PATH may leave out.
std::string PeerProgram() {
  if (OnPath("quadrapassel")) return "quadrapassel";
  return access("/usr/games/quadrapassel", X_OK) == 0 ? "/usr/games/quadrapassel" : "";
}

// Quadrapassel on its own X server, its settings and scores in a scratch home; its window is up when
// this returns true.
bool StartPeer(const fs::path& home, pid_t* server, pid_t* peer, std::string* display) {
  const std::string program = PeerProgram();
  if (program.empty()) return false;
  *display = StartServer(server);
  if (display->empty()) return false;
  std::error_code ignored;
  fs::create_directories(home, ignored);
  *peer = Spawn({"env", "DISPLAY=" + *display, "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                 "XDG_DATA_HOME=" + (home / "data").string(), "GSETTINGS_BACKEND=memory", program});
  for (int i = 0; i < 600; ++i) {
    if (Xdo(*display, {"search", "--onlyvisible", "--name", "Quadrapassel"}) == 0) return true;
    if (kill(*peer, 0) != 0) return false;
    Pause(0.05);
  }
  return false;
}

// A new game from the play button, then the pointer on the well so the keys go there.
void StartPeerGame(const std::string& display) {
  Xdo(display, {"mousemove", kPeerPlayButton[0], kPeerPlayButton[1], "click", "1"});
  Pause(0.3);
  Xdo(display, {"mousemove", kPeerWell[0], kPeerWell[1]});
  Pause(0.2);
}

std::string WindowGeometry(const std::string& display) {
  return FirstLine("env DISPLAY=" + display +
                   " xdotool search --onlyvisible --name . getwindowgeometry %@ 2>/dev/null | grep Geometry");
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

  pid_t peerServer = -1, peer = -1;
  std::string peerDisplay;
  // Started first: it takes a few seconds to come up, while ours plays its intro and menu.
  if (!StartPeer(work / "peer-home", &peerServer, &peer, &peerDisplay)) {
    session.notes += "Quadrapassel did not start (package quadrapassel); ";
    Stop(peer);
    peer = -1;
  }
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
      session.notes += "our window: " + WindowGeometry(display) + "; ";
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
      Window peerIdle;
      if (peer > 0) {
        peerIdle = Measure(peer, 1.0);
        StartPeerGame(peerDisplay);
      }
      Pause(0.3);
      std::thread player(PlayBlind, kGameSeconds, "");
      std::thread peerPlayer;
      if (peer > 0) peerPlayer = std::thread(PlayBlind, kGameSeconds, peerDisplay);
      MeasureBoth(game, &session.states[kGame], peer, &session.states[kPeerGame], kGameSeconds);
      player.join();
      if (peerPlayer.joinable()) peerPlayer.join();
      if (peer > 0) {
        char text[160];
        std::snprintf(text, sizeof text, "Quadrapassel %.1f %% of a core before its game, %.1f %% in it; ",
                      100 * peerIdle.cpu, 100 * session.states[kPeerGame].cpu);
        session.notes += text;
      }
      const std::string text = ReadLog(log);
      session.notes += "the game: " + std::to_string(Count(text, "Scored a bomb..")) + " bombs scored, " +
                       std::to_string(Count(text, "Fired an effect..")) + " fired; ";
    }
  }
  Stop(game);
  Stop(server);
  Stop(peer);
  Stop(peerServer);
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

// Each benchmark's own slot in Session::used: the intro's peer reads the game's window too.
enum Slot { kIntroSlot, kMenuSlot, kHelpSlot, kGameSlot, kPeerGameSlot, kGameForIntroSlot };

void ProgramCpu(benchmark::State& state, Slot slot, State which) {
  // A row run a second time (the runner reruns rows that missed) gets a session of its own.
  if (!session.ran || session.used[slot]) RunSession();
  session.used[slot] = true;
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

BENCHMARK_CAPTURE(ProgramCpu, intro, kIntroSlot, kIntro)->Name("cpu_intro_2x/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, introPeer, kGameForIntroSlot, kGame)->Name("cpu_intro_2x/peer")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, menu, kMenuSlot, kMenu)->Name("cpu_menu_2x/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, help, kHelpSlot, kHelp)->Name("cpu_help_2x/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, game, kGameSlot, kGame)->Name("cpu_game_2x/ours")->UseManualTime()->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(ProgramCpu, peerGame, kPeerGameSlot, kPeerGame)->Name("cpu_game_2x/peer")->UseManualTime()->Iterations(1)->Repetitions(1);
