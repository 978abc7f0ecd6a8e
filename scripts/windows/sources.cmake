# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's options, and the tests' Windows files: each test *_windows.cpp stands in, on
# Windows, for the file beside it of the same name without the suffix; elsewhere it is left out. (The
# game's own system parts are chosen by their suffix in the top CMakeLists.txt.)

# Test files that only run on Linux: they run the data generators, which are built natively only (the
# Windows build takes their data). Single tests that need Linux are named in linux-only-tests.txt.
set(OMBRIX_LINUX_ONLY_TEST_FILES
    data/images_test.cpp   # runs datagen_images
    data/media_test.cpp    # runs datagen_media
    data/icons_test.cpp)   # runs datagen_images

# Picks the sources of `list_name` for the system built for.
function(ombrix_pick_sources list_name)
  set(sources ${${list_name}})
  set(windows_sources ${sources})
  list(FILTER windows_sources INCLUDE REGEX "_windows\\.cpp$")
  if(windows_sources)
    list(REMOVE_ITEM sources ${windows_sources})
  endif()
  if(WIN32)
    foreach(windows_source ${windows_sources})
      string(REGEX REPLACE "_windows\\.cpp$" ".cpp" stood_in ${windows_source})
      list(REMOVE_ITEM sources ${stood_in})
    endforeach()
    list(APPEND sources ${windows_sources})
    foreach(linux_only ${OMBRIX_LINUX_ONLY_TEST_FILES})
      list(FILTER sources EXCLUDE REGEX "/${linux_only}$")
    endforeach()
  endif()
  set(${list_name} ${sources} PARENT_SCOPE)
endfunction()

if(WIN32)
  # Every program carries its C and C++ runtimes and the thread library: only SDL2's and FFmpeg's
  # DLLs (named by full path, so they stay imports) lie beside it.
  add_link_options(-static)
  # Our programs have their own main: SDL's header must not rename it for SDL2main.
  add_compile_definitions(SDL_MAIN_HANDLED)
  # The suite's programs run under Wine through ctest.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/windows/wine-run.sh)
endif()
