// Game file names as the game writes them ("data\vexlin.log") mapped to this system's paths.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// "\" becomes "/"; nothing else changes. The one place where a game name becomes a host path.
std::string HostPath(std::string_view gameName);
// fopen on HostPath(name).
std::FILE* HostOpen(const char* gameName, const char* mode);
