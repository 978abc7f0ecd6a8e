# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build's own parts: the data set the native build made (OMBRIX_NATIVE_BUILD_DIR), copied
# into the game directory with the DLLs the programs load; the program as a windowed program with
# its icon, version information and manifest.
set(OMBRIX_NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH "The native build whose data set the Windows build takes")
set(native_game ${OMBRIX_NATIVE_BUILD_DIR}/game)
set(native_icon ${OMBRIX_NATIVE_BUILD_DIR}/data/staged/ombrix.ico)
foreach(needed ${native_game}/vexlin.cfg ${native_game}/data/vexlin.jf ${native_icon})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: build the native targets game_data and windows_icon first (make windows does)")
  endif()
endforeach()

# The DLLs of the cross-built libraries, found in their prefixes.
set(OMBRIX_WINDOWS_DLLS)
foreach(prefix ${OMBRIX_WINDOWS_PREFIXES})
  file(GLOB dlls ${prefix}/bin/*.dll)
  list(APPEND OMBRIX_WINDOWS_DLLS ${dlls})
endforeach()

add_custom_target(game_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${OMBRIX_GAME_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${native_game}/vexlin.cfg ${native_game}/ombrix.bmp ${native_game}/paused.bmp
          ${OMBRIX_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${native_game}/data ${OMBRIX_GAME_DIR}/data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${OMBRIX_GAME_DIR}/data/vexlin.log
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OMBRIX_WINDOWS_DLLS} ${OMBRIX_GAME_DIR}
  COMMENT "Copying the native build's data set and the libraries' DLLs into the game directory")

set(OMBRIX_ICON ${native_icon})
set(OMBRIX_MANIFEST ${CMAKE_BINARY_DIR}/ombrix.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ombrix.manifest ${OMBRIX_MANIFEST} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ombrix.rc.in ${CMAKE_BINARY_DIR}/ombrix.rc @ONLY)
target_sources(ombrix PRIVATE ${CMAKE_BINARY_DIR}/ombrix.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/ombrix.rc PROPERTIES OBJECT_DEPENDS "${OMBRIX_MANIFEST};${native_icon}")
set_target_properties(ombrix PROPERTIES WIN32_EXECUTABLE TRUE)
add_dependencies(ombrix game_data)
