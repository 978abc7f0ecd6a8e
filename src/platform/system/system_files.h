// Game file names as the game writes them ("data\vexlin.log") mapped to this system's paths.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// "\" becomes "/"; nothing else changes. The one place where a game name becomes a host path.
std::string HostPath(std::string_view gameName);
// The host path as it exists: the path itself when it exists; otherwise each component that does not
// exist as written is looked up in its directory without regard to (ASCII) case, as the game's own
// system did ("Theme1BG.PCX" finds "theme1bg.pcx"). From the first component that matches nothing,
// the rest stays as written, so a file about to be created is created under its own name.
std::string MatchFileCase(const std::string& path);
// fopen on MatchFileCase(HostPath(name)): every plain-file open of the game and its tools.
std::FILE* HostOpen(const char* gameName, const char* mode);
