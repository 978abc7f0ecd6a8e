# SPDX-License-Identifier: GPL-2.0-or-later
# CMake toolchain for the browser with Debian's emscripten. OMBRIX_WEB_PREFIXES lists the libraries
# built for it, searched after emscripten's own sysroot; nothing of the build machine's is ever found.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH ${OMBRIX_WEB_PREFIXES})
# pkg-config sees only those libraries' .pc files.
set(pc_dirs ${OMBRIX_WEB_PREFIXES})
list(TRANSFORM pc_dirs APPEND /lib/pkgconfig)
string(REPLACE ";" ":" pc_dirs "${pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
# Debian's emcc finds its JavaScript modules only through Debian's own node path.
set(ENV{NODE_PATH} /usr/share/nodejs)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMBRIX_WEB_PREFIXES)
# ... at the link too, which runs those modules, however the build is started.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
