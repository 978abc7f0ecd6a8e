# SPDX-License-Identifier: GPL-2.0-or-later
# CMake toolchain for 64-bit Windows with Debian's mingw-w64 (posix thread model, so std::thread and
# std::mutex exist). OMBRIX_WINDOWS_PREFIXES lists the cross-built libraries' prefixes, searched after
# the mingw sysroot; nothing of the build machine's own libraries is ever found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${OMBRIX_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees only the cross-built libraries' .pc files.
set(pc_dirs ${OMBRIX_WINDOWS_PREFIXES})
list(TRANSFORM pc_dirs APPEND /lib/pkgconfig)
string(REPLACE ";" ":" pc_dirs "${pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pc_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
# try_compile projects see the same prefixes.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMBRIX_WINDOWS_PREFIXES)
