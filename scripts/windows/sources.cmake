# SPDX-License-Identifier: GPL-2.0-or-later
# The platform's Windows back end: each src/**/*_windows.cpp stands in, on Windows, for the file
# beside it of the same name without the suffix; elsewhere it is left out.
file(GLOB_RECURSE OMBRIX_WINDOWS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*_windows.cpp)
if(OMBRIX_WINDOWS_SOURCES)
  list(REMOVE_ITEM OMBRIX_SOURCES ${OMBRIX_WINDOWS_SOURCES})
endif()
if(WIN32)
  foreach(windows_source ${OMBRIX_WINDOWS_SOURCES})
    string(REGEX REPLACE "_windows\\.cpp$" ".cpp" stood_in ${windows_source})
    list(REMOVE_ITEM OMBRIX_SOURCES ${stood_in})
  endforeach()
  list(APPEND OMBRIX_SOURCES ${OMBRIX_WINDOWS_SOURCES})
  # Every program carries its C and C++ runtimes and the thread library: only SDL2's and FFmpeg's
  # DLLs (named by full path, so they stay imports) lie beside it.
  add_link_options(-static)
  # The suite's programs run under Wine through ctest (scripts/windows/wine-run.sh).
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/windows/wine-run.sh)
endif()
