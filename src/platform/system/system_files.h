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
};

// What the places are found from: the program's own file and the user's environment, as read by
// the real program (/proc/self/exe, $HOME, $XDG_STATE_HOME, $XDG_CONFIG_HOME).
struct HostSetting {
  std::string program;
  std::string home;
  std::string stateHome;
  std::string configHome;
};

// The game directory is the program's own folder when vexlin.cfg lies beside the program (the
// build), else the installed data folder relative to it (bin/../share/ombrix); with neither, the
// working directory. The installed data folder is always shared; the program's own folder is shared
// when it is not writable. Relative or empty XDG variables fall back to ~/.local/state and ~/.config.
HostPlaces FindHostPlaces(const HostSetting& setting);

// The game name with "\" turned into "/", placed: "data\vexlin.log" into the state folder and
// "vexlin.cfg" to the player's own copy (when there is one) if the game directory is shared,
// everything else into the game directory. The places are found on the first call (main thread);
// in test mode they are the working directory unless a test gives a setting (system_files_test.h).
std::string HostPath(std::string_view gameName);
// fopen on HostPath(name); opening for writing makes the state folder first when the file lies there.
std::FILE* HostOpen(const char* gameName, const char* mode);
