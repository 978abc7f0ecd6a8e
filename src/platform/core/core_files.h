// SPDX-License-Identifier: GPL-2.0-or-later
// Game file names as the game writes them ("data\vexlin.log") mapped to this system's paths: the
// game directory found from the program's own place, and the player's XDG folders when it is shared.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// Where the game's files live on this machine.
struct HostPlaces {
  std::string gameDir;    // holds vexlin.cfg and data/; empty: the working directory
  bool shared = false;    // installed, or not writable: the player's own files go to the folders below
  std::string stateDir;   // with `shared`: where the log goes ($XDG_STATE_HOME/ombrix); empty: nowhere
  std::string configDir;  // with `shared`: where a player's own vexlin.cfg is read from ($XDG_CONFIG_HOME/ombrix)
  std::string dataDir;    // with `shared`: where the best scores are kept ($XDG_DATA_HOME/ombrix)
};

// What the places are found from: the program's own file and the user's environment, as read by
// the real program (/proc/self/exe, $HOME, $XDG_STATE_HOME, $XDG_CONFIG_HOME).
struct HostSetting {
  std::string program;
  std::string home;
  std::string stateHome;
  std::string configHome;
  std::string dataHome;
};

// The game directory is the program's own folder when vexlin.cfg lies beside the program (the
// build), else the installed data folder relative to it (bin/../share/ombrix); with neither, the
// working directory. The installed data folder is always shared; the program's own folder is shared
// when it is not writable. Relative or empty XDG variables fall back to ~/.local/state and ~/.config;
// a relative or empty home gives no fall-back.
HostPlaces FindHostPlaces(const HostSetting& setting);
// The places of this run, as HostPath uses them (found on the first call, as there).
const HostPlaces& ProgramPlaces();

// The game name with "\" turned into "/", placed: "data\vexlin.log" into the state folder and
// "vexlin.cfg" to the player's own copy (when there is one, as a regular file) and "data\scores.txt" (with its
// temporary, lock and set-aside companions) into the data folder if the game directory is shared,
// everything else into the game directory. The places are found on the first call (main thread);
// in test mode they are the working directory unless a test gives a setting (core_files_headless.h).
std::string HostPath(std::string_view gameName);
// `name` ("data/x") below the folder `dir` (the working directory when empty), in the system's own
// separator ("/" on Linux, "\" on Windows).
std::string PlacedIn(const std::string& dir, std::string_view name);
// The host path as it exists: the path itself when it exists; otherwise each component that does not
// exist as written is looked up in its directory without regard to (ASCII) case, as the game's own
// system did ("Theme1BG.PCX" finds "theme1bg.pcx"). From the first component that matches nothing,
// the rest stays as written, so a file about to be created is created under its own name.
std::string MatchFileCase(const std::string& path);
// The system's own part (core_files_linux.cpp, core_files_windows.cpp): the setting as the real
// program reads it (a relative home counts as unset: on Linux the user's home then comes from the
// password database), every missing folder of `dir` made for the user alone (false with the reason
// when `dir` is no folder after all), whether this user may
// create files in `dir`, and the open of a host path (UTF-8) with fopen's modes, as bytes: of a
// regular file only, never waiting on a FIFO or a device; what is there but is no file gives null
// with `refused` (when given) saying what it is.
HostSetting ProgramSetting();
bool MakeUserFolders(const std::string& dir, std::string* reason);
bool FolderWritable(const std::string& dir);
std::FILE* OpenHostFile(const std::string& path, const char* mode, std::string* refused = nullptr);
// HostPath(name), with the player's state, data or settings folder made first when the file lies
// there: the path a file about to be written goes to. The settings ("vexlin.cfg") of a shared game
// directory go to the player's own copy always, which the first write creates. Empty when the file has no place (no home folder). A
// player's folder that has no place or cannot be made is said once a run on standard error, since
// the log that would say it lies there too.
std::string HostWritePath(const char* gameName);
// OpenHostFile on MatchFileCase(HostPath(name)), every plain-file open of the game; opening for
// writing makes the state folder first when the file lies there; `refused`, when
// something that is no file stands there, names its path and what it is.
std::FILE* HostOpen(const char* gameName, const char* mode, std::string* refused = nullptr);
