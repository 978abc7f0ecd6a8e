# SPDX-License-Identifier: GPL-2.0-or-later
# Which files each system builds, for the game, the tools' and tests' programs and the benchmarks
# alike. A source whose name ends in a system's suffix before ".cpp" is built for that system only;
# every other source is built for all:
#   _linux    Linux (its X server included)
#   _windows  Windows
#   _web      the browser (Emscripten)
#   _posix    Linux and the browser, which share the POSIX calls
# Siblings carry the same base name and each its suffix (core_files_linux.cpp, core_files_windows.cpp);
# a system that has none of a set of siblings builds none of them.

if(EMSCRIPTEN)
  set(OMBRIX_SYSTEM web)
elseif(WIN32)
  set(OMBRIX_SYSTEM windows)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(OMBRIX_SYSTEM linux)
else()
  set(OMBRIX_SYSTEM none)
endif()

set(OMBRIX_SUFFIX_SYSTEMS_linux linux)
set(OMBRIX_SUFFIX_SYSTEMS_windows windows)
set(OMBRIX_SUFFIX_SYSTEMS_web web)
set(OMBRIX_SUFFIX_SYSTEMS_posix linux web)

# Keeps in the list `list_name` the sources of the system built for.
function(ombrix_pick_sources list_name)
  set(picked)
  foreach(source ${${list_name}})
    if(source MATCHES "_(linux|windows|web|posix)\\.cpp$")
      if(NOT OMBRIX_SYSTEM IN_LIST OMBRIX_SUFFIX_SYSTEMS_${CMAKE_MATCH_1})
        continue()
      endif()
    endif()
    list(APPEND picked ${source})
  endforeach()
  set(${list_name} ${picked} PARENT_SCOPE)
endfunction()
