#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libraries the browser build needs with emscripten, from Debian's own source packages,
# each once into DEPS/prefix-<name>-<version>-<recipe>/ (DEPS defaults to build-web/deps), and writes
# DEPS/toolchain.cmake, emscripten's toolchain with those prefixes. A library whose prefix exists is skipped.
#   deps.sh [library...]   (default: all of them; JOBS=N for the compile steps)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
deps=${DEPS:-$top/build-web/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
jobs=${JOBS:-$(nproc)}
# Debian's emcc finds its JavaScript modules only through Debian's own node path.
export NODE_PATH=/usr/share/nodejs

declare -A version=(
  [libsdl2]=2.26.5+dfsg-1
  [ffmpeg]=7:5.1.9-0+deb12u1
  [libopenmpt]=0.6.9-1
)
all=(libsdl2 ffmpeg libopenmpt)

log() { echo "web deps: $*" >&2; }
# shellcheck source=scripts/lib/prefixes.sh
. "$here/../lib/prefixes.sh"

# Another emscripten makes other libraries.
recipe_extra() { emcc --version | head -n 1; }

build_libsdl2() {
  local src=$1 out=$2 b="$deps/work/libsdl2"
  rm -rf "$b"
  # No threads: a page without its server's isolation headers has no shared memory.
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$out" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF >&2
  cmake --build "$b" -j "$jobs" >&2
  cmake --install "$b" >&2
}

build_ffmpeg() {
  local src=$1 out=$2 b="$deps/work/ffmpeg"
  rm -rf "$b" && mkdir -p "$b"
  # Only what the game reads: AVI with Cinepak, Microsoft Video 1, Motion JPEG and raw frames, PCM
  # sound. No --enable-gpl and no nonfree part: this build is LGPL 2.1 or later.
  (cd "$b" && "$src/configure" --prefix="$out" --enable-cross-compile --target-os=none --arch=x86_32 \
    --cc=emcc --cxx=em++ --ar=emar --ranlib=emranlib --nm=emnm --pkg-config=false \
    --disable-asm --disable-x86asm --disable-inline-asm --disable-pthreads --disable-w32threads \
    --disable-os2threads --disable-programs --disable-doc --disable-debug --disable-network --disable-autodetect \
    --enable-static --disable-shared --disable-everything --disable-avdevice --disable-avfilter \
    --disable-swresample --disable-postproc \
    --enable-demuxer=avi --enable-protocol=file --enable-swscale \
    --enable-decoder=cinepak,msvideo1,mjpeg,rawvideo,pcm_s16le,pcm_u8 >&2)
  grep -q 'LGPL version 2.1 or later' "$b/config.h" ||
    { log "ffmpeg: the configured licence is not LGPL 2.1 or later"; exit 1; }
  make -C "$b" -j "$jobs" >&2
  make -C "$b" install >&2
}

build_libopenmpt() {
  local src=$1 out=$2 b="$deps/work/libopenmpt"
  rm -rf "$b" && mkdir -p "$b"
  # The release's config.sub predates emscripten's target name.
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$src/build-aux/"
  # Exceptions on: libopenmpt reports a damaged module by throwing.
  (cd "$b" && emconfigure "$src/configure" --prefix="$out" --host=wasm32-unknown-emscripten \
    CFLAGS=-O2 CXXFLAGS="-O2 -fexceptions" --enable-static --disable-shared --without-zlib --without-mpg123 \
    --without-ogg --without-vorbis --without-vorbisfile --without-pulseaudio --without-portaudio \
    --without-portaudiocpp --without-sdl2 --without-sndfile --without-flac --disable-openmpt123 \
    --disable-examples --disable-tests --disable-doxygen-doc >&2)
  make -C "$b" -j "$jobs" >&2
  make -C "$b" install >&2
}

# The licence texts the site ships, from each library's own source tree.
licence_files() {
  case $1 in
    libsdl2) echo LICENSE.txt ;;
    ffmpeg) echo COPYING.LGPLv2.1 ;;
    libopenmpt) echo LICENSE ;;
  esac
}

wanted=("$@")
[ ${#wanted[@]} -eq 0 ] && wanted=("${all[@]}")
build_prefixes "${wanted[@]}"

# The toolchain file for the game: emscripten's, with every library's prefix.
write_toolchain OMBRIX_WEB_PREFIXES "$here/emscripten.cmake" \
  "Written by scripts/web/deps.sh: emscripten's toolchain with the libraries built for it."
