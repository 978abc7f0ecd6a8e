# SPDX-License-Identifier: GPL-2.0-or-later
# The browser build's own parts: the data set the native build made (OMBRIX_NATIVE_BUILD_DIR), packed
# for the page to load before the game starts; the program as ombrix.js and ombrix.wasm; the site
# (the page, the program, the data and the licences) in site/.
set(OMBRIX_NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH "The native build whose data set the browser build takes")
set(native_game ${OMBRIX_NATIVE_BUILD_DIR}/game)
foreach(needed ${native_game}/vexlin.cfg ${native_game}/data/vexlin.jf)
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: build the native target game_data first (make web does)")
  endif()
endforeach()

# The game folder as the page sees it: the native data set without the native program or any log.
set(web_game ${CMAKE_BINARY_DIR}/game)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/game.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${web_game}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_game}/data
  COMMAND ${CMAKE_COMMAND} -E copy ${native_game}/vexlin.cfg ${native_game}/ombrix.bmp ${web_game}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${native_game}/data ${web_game}/data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${web_game}/data/vexlin.log
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/game.stamp
  DEPENDS ${native_game}/vexlin.cfg ${native_game}/data/vexlin.jf
  COMMENT "Copying the native build's data set for the page")
add_custom_target(game_data ALL DEPENDS ${CMAKE_BINARY_DIR}/game.stamp)

set(web_dir ${CMAKE_SOURCE_DIR}/dist/web)
set(storage_js ${CMAKE_SOURCE_DIR}/src/platform/core/core_files_web.js)
set_target_properties(ombrix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX .js
                      LINK_DEPENDS "${CMAKE_BINARY_DIR}/game.stamp;${storage_js}")
add_dependencies(ombrix game_data)
# The names begin with "$", which no shell may see: they go in a file.
file(WRITE ${CMAKE_BINARY_DIR}/library_funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The game's loops wait by sleeping: ASYNCIFY lets a sleep hand the browser its turn. libopenmpt
# reports a damaged module by throwing. SDL's audio needs the two library functions named.
target_link_options(ombrix PRIVATE -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576 -sTOTAL_STACK=16777216 -sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web,node -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json"
  "SHELL:--pre-js ${storage_js}"
  "SHELL:--preload-file ${web_game}@/game")

# The site: static files only.
set(site ${CMAKE_BINARY_DIR}/site)
set(licence_files)
foreach(prefix ${OMBRIX_WEB_PREFIXES})
  file(GLOB found ${prefix}/licences/*)
  foreach(file ${found})
    get_filename_component(prefix_name ${prefix} NAME)
    string(REGEX REPLACE "^prefix-([^-]+)-.*" "\\1" library ${prefix_name})
    get_filename_component(leaf ${file} NAME)
    list(APPEND licence_files ${file})
    list(APPEND licence_copies COMMAND ${CMAKE_COMMAND} -E copy ${file} ${site}/licences/${library}-${leaf})
  endforeach()
endforeach()
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}/licences
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html ${web_dir}/licences.html ${site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_BINARY_DIR}/ombrix.js ${CMAKE_BINARY_DIR}/ombrix.wasm
          ${CMAKE_BINARY_DIR}/ombrix.data ${site}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/COPYING ${site}/licences/COPYING
  ${licence_copies}
  DEPENDS ombrix ${web_dir}/index.html ${web_dir}/licences.html
  COMMENT "Writing the site")

# The seeded soak with its log capture, run under node over the real file system on the native
# build's data set: the same games give the same log as the native soak's (scripts/web/same_log.sh).
file(GLOB web_writer_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/writers/*.cpp)
ombrix_pick_sources(web_writer_sources)
file(GLOB web_soak_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/soak/*.cpp)
ombrix_pick_sources(web_soak_sources)
add_executable(ombrix_soak_logged EXCLUDE_FROM_ALL ${web_writer_sources} ${web_soak_sources}
  ${CMAKE_SOURCE_DIR}/tests/program/program_harness.cpp ${CMAKE_SOURCE_DIR}/tests/program/autoplayer.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/test_support.cpp ${CMAKE_SOURCE_DIR}/tests/web/process_memory_web.cpp
  ${CMAKE_SOURCE_DIR}/tools/jftool/jf_image.cpp ${CMAKE_SOURCE_DIR}/scripts/log_capture.cpp)
target_include_directories(ombrix_soak_logged PRIVATE ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ombrix_soak_logged PRIVATE OMBRIX_TOOLS_DIR="${OMBRIX_NATIVE_BUILD_DIR}/tools"
                           OMBRIX_GAME_DIR="${native_game}")
target_link_libraries(ombrix_soak_logged PRIVATE ombrix_core)
set(node_env_js ${CMAKE_SOURCE_DIR}/tests/web/node_env.js)
set_target_properties(ombrix_soak_logged PROPERTIES SUFFIX .js LINK_DEPENDS ${node_env_js})
target_link_options(ombrix_soak_logged PRIVATE -fexceptions -sASYNCIFY -sTOTAL_STACK=16777216 -sINITIAL_MEMORY=67108864 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=node -sEXIT_RUNTIME=1 -lnodefs.js -sFORCE_FILESYSTEM=1
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json"
  "SHELL:--pre-js ${node_env_js}")
