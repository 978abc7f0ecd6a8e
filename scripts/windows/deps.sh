#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Cross-builds the libraries the Windows build needs from Debian's own source packages, each once into
# DEPS/prefix-<name>-<version>/ (DEPS defaults to build-windows/deps), and writes DEPS/toolchain.cmake,
# the toolchain file naming those prefixes. A library whose prefix exists is skipped.
#   deps.sh [library...]   (default: all of them; JOBS=N for the compile steps)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
deps=${DEPS:-$top/build-windows/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
jobs=${JOBS:-$(nproc)}
mingw=x86_64-w64-mingw32

# The Debian source packages and the versions Debian ships (bookworm): a different version from the
# archive stops the build rather than building something untested.
declare -A version=(
  [libsdl2]=2.26.5+dfsg-1
  [ffmpeg]=7:5.1.9-0+deb12u1
  [libopenmpt]=0.6.9-1
  [googletest]=1.12.1-0.2
)
all=(libsdl2 ffmpeg libopenmpt googletest)

log() { echo "windows deps: $*" >&2; }
# shellcheck source=scripts/lib/prefixes.sh
. "$here/../lib/prefixes.sh"

build_libsdl2() {
  local src=$1 out=$2 b="$deps/work/libsdl2"
  rm -rf "$b"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF >&2
  cmake --build "$b" -j "$jobs" >&2
  cmake --install "$b" --strip >&2
  # The game has its own main and is linked as a windowed program by its own build: SDL's .pc file
  # names only the library, not SDL2main and -mwindows, and does not rename main.
  # shellcheck disable=SC2016 # ${libdir} is the .pc file's own variable
  sed -i 's/^Libs: .*/Libs: -L${libdir} -lSDL2/; s/ -Dmain=SDL_main//' "$out/lib/pkgconfig/sdl2.pc"
}

build_ffmpeg() {
  local src=$1 out=$2 b="$deps/work/ffmpeg"
  rm -rf "$b" && mkdir -p "$b"
  # Only what the game, its tools and its tests read and write: AVI with Cinepak, Microsoft Video 1,
  # Motion JPEG and raw frames, PCM sound. No --enable-gpl and no nonfree part: this build is LGPL 2.1 or later.
  (cd "$b" && "$src/configure" --prefix="$out" --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
    --cross-prefix=$mingw- --cc=$mingw-gcc-posix --cxx=$mingw-g++-posix --extra-ldflags=-static \
    --disable-everything --disable-programs --disable-doc --disable-avdevice --disable-avfilter \
    --disable-swresample --disable-postproc --disable-network --disable-autodetect --disable-debug \
    --enable-shared --disable-static \
    --enable-demuxer=avi --enable-muxer=avi --enable-protocol=file --enable-swscale \
    --enable-decoder=cinepak,msvideo1,mjpeg,rawvideo,pcm_s16le,pcm_u8 \
    --enable-encoder=cinepak,msvideo1,mjpeg,rawvideo,pcm_s16le,pcm_u8 >&2)
  grep -q '^License: LGPL version 2.1 or later' "$b/ffbuild/config.log" 2>/dev/null ||
    grep -q 'LGPL version 2.1 or later' "$b/config.h" ||
    { log "ffmpeg: the configured licence is not LGPL 2.1 or later"; exit 1; }
  make -C "$b" -j "$jobs" >&2
  make -C "$b" install >&2
  $mingw-strip --strip-unneeded "$out"/bin/*.dll
}

build_libopenmpt() {
  local src=$1 out=$2 b="$deps/work/libopenmpt"
  rm -rf "$b" && mkdir -p "$b"
  # Without debug information: it would only be stripped from the game.
  (cd "$b" && "$src/configure" --prefix="$out" --host=$mingw CC=$mingw-gcc-posix CXX=$mingw-g++-posix \
    CFLAGS=-O2 CXXFLAGS=-O2 --enable-static --disable-shared --without-zlib --without-mpg123 --without-ogg --without-vorbis \
    --without-vorbisfile --without-pulseaudio --without-portaudio --without-portaudiocpp --without-sdl2 \
    --without-sndfile --without-flac --disable-openmpt123 --disable-examples --disable-tests \
    --disable-doxygen-doc >&2)
  make -C "$b" -j "$jobs" >&2
  make -C "$b" install >&2
}

build_googletest() {
  local src=$1 out=$2 b="$deps/work/googletest"
  rm -rf "$b"
  cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/mingw64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON >&2
  cmake --build "$b" -j "$jobs" >&2
  cmake --install "$b" >&2
}

# The licence texts the zip and the installer ship, from each library's own source tree.
licence_files() {
  case $1 in
    libsdl2) echo LICENSE.txt ;;
    ffmpeg) echo COPYING.LGPLv2.1 ;;
    libopenmpt) echo LICENSE ;;
    googletest) echo LICENSE ;;
  esac
}

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=("${all[@]}")
build_prefixes "${wanted[@]}"

# The toolchain file for the game: the mingw toolchain with every library's prefix.
write_toolchain OMBRIX_WINDOWS_PREFIXES "$here/mingw64.cmake" \
  "Written by scripts/windows/deps.sh: the Windows toolchain with the cross-built libraries."
