# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's options. (Which files each system builds: scripts/system_files.cmake.)

if(WIN32)
  # Every program carries its C and C++ runtimes and the thread library: only SDL2's and FFmpeg's
  # DLLs (named by full path, so they stay imports) lie beside it.
  add_link_options(-static)
  # Our programs have their own main: SDL's header must not rename it for SDL2main.
  add_compile_definitions(SDL_MAIN_HANDLED)
  # The suite's programs run under Wine through ctest.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/windows/wine-run.sh)
endif()
