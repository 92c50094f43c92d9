#!/usr/bin/env bash
# Builds the game's libraries for the browser with Debian's Emscripten, from Debian's source
# packages, into BUILD_DIR/prefix: static libraries with their CMake packages, built without
# threads. Safe to run again: a library is rebuilt only when its source version or its recipe
# changed. Nothing comes from anywhere but Debian's archive; Emscripten's own ports (which fetch
# from the network) are never asked for, and a build that asks for one fails the run.
#
#   scripts/web-deps.sh [BUILD_DIR]        (default: build/web-deps in the repository)
#
# The game's web build then configures with cmake/web/toolchain.cmake, or by hand with
#   emcmake cmake -DCMAKE_FIND_ROOT_PATH=BUILD_DIR/prefix -DCMAKE_PREFIX_PATH=BUILD_DIR/prefix ...
# (the root path is the one that counts: without it find_package(SDL2) takes the package in
# Emscripten's sysroot, which stands for its downloading SDL2 port).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$repo/build/web-deps}")
src_dir=$build_dir/src
work_dir=$build_dir/build
prefix=$build_dir/prefix
stamp_dir=$prefix/.stamps
jobs=$(nproc)
start=$SECONDS

say() { echo "web-deps: $*"; }
die() { echo "web-deps: $*" >&2; exit 1; }

# Only installing packages and adding the deb-src entry need root; the rest runs as anyone.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    die "needs root (and there is no sudo) for: $*"
  fi
}
export DEBIAN_FRONTEND=noninteractive

# --- Host tools -------------------------------------------------------------------------------
# emcc's JavaScript tools need Debian's acorn (node-acorn); dpkg-dev unpacks source packages.
tools=(emscripten nodejs node-acorn dpkg-dev xz-utils patch cmake ninja-build pkg-config python3)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A node that is not Debian's own does not look in /usr/share/nodejs, where acorn lives.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's Emscripten ships its system libraries prebuilt in a frozen, read-only cache
# (/usr/share/emscripten/cache); it is used as it is, so EM_CACHE must not point elsewhere.
if [ -n "${EM_CACHE:-}" ]; then
  say "ignoring EM_CACHE=$EM_CACHE: Debian's prebuilt cache is the one that holds the sysroot"
  unset EM_CACHE
fi
# emcc is a Python program run by every compile and every CMake check; Debian's interpreter is
# the one it is packaged for, and starts faster than a version manager's shim.
if [ -z "${EMSDK_PYTHON:-}" ] && [ -x /usr/bin/python3 ]; then
  export EMSDK_PYTHON=/usr/bin/python3
fi
emcc_version=$(emcc --version | sed -n 1p)

# --- Source packages --------------------------------------------------------------------------
source_packages=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer box2d imgui
                 nlohmann-json3 cli11 tweeny)
mkdir -p "$src_dir" "$work_dir" "$stamp_dir"

# Writes deb-src entries mirroring the enabled Debian entries of the machine, in a file of their
# own, unless a deb-src entry for a Debian archive is already configured.
add_deb_src() {
  local apt=/etc/apt
  local lists=() sources=()
  [ -f $apt/sources.list ] && lists+=($apt/sources.list)
  for f in $apt/sources.list.d/*.list; do [ -f "$f" ] && lists+=("$f"); done
  for f in $apt/sources.list.d/*.sources; do [ -f "$f" ] && sources+=("$f"); done

  if [ ${#lists[@]} -gt 0 ] && grep -qiE '^[[:space:]]*deb-src[[:space:]].*debian' "${lists[@]}"; then
    return 0
  fi
  if [ ${#sources[@]} -gt 0 ] && awk '
      FNR == 1 || /^[[:space:]]*$/ { if (src && deb) found = 1; src = 0; deb = 0 }
      tolower($1) == "types:" && / deb-src/ { src = 1 }
      tolower($1) == "uris:" && /debian/ { deb = 1 }
      END { if (src && deb) found = 1; exit !found }' "${sources[@]}"; then
    return 0
  fi

  local added=0
  if [ ${#sources[@]} -gt 0 ]; then
    local stanzas
    stanzas=$(awk '
      function flush() {
        if (n && types ~ /(^|[ \t])deb([ \t]|$)/ && uris ~ /debian/ && tolower(enabled) !~ /no/) {
          if (out) print ""
          out = 1
          for (i = 1; i <= n; i++) print lines[i]
        }
        n = 0; types = ""; uris = ""; enabled = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        line = $0
        key = tolower($1)
        if (key == "types:") { types = substr(line, index(line, ":") + 1); line = "Types: deb-src" }
        else if (key == "uris:") uris = substr(line, index(line, ":") + 1)
        else if (key == "enabled:") enabled = substr(line, index(line, ":") + 1)
        lines[++n] = line
      }
      END { flush() }' "${sources[@]}")
    if [ -n "$stanzas" ]; then
      say "adding deb-src entries in $apt/sources.list.d/debian-src.sources"
      printf '%s\n' "$stanzas" | as_root tee $apt/sources.list.d/debian-src.sources >/dev/null
      added=1
    fi
  fi
  if [ ${#lists[@]} -gt 0 ]; then
    local lines
    lines=$(sed -nE 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)$/deb-src \1/p' "${lists[@]}")
    if [ -n "$lines" ]; then
      say "adding deb-src entries in $apt/sources.list.d/debian-src.list"
      printf '%s\n' "$lines" | as_root tee $apt/sources.list.d/debian-src.list >/dev/null
      added=1
    fi
  fi
  [ $added -eq 1 ] || die "found no Debian package source to add a deb-src entry beside"
}

# Asked from / on purpose: apt-get leaves out of the list the files already in its folder.
list_sources() { (cd / && apt-get source --print-uris -qq "${source_packages[@]}" 2>/dev/null); }

if ! uris=$(list_sources); then
  add_deb_src
  as_root apt-get update -qq
  uris=$(list_sources) || die "apt-get source cannot find ${source_packages[*]}"
fi

# Downloads only when a file is missing; a stale package list is refreshed once.
download_needed=0
while read -r _ file _; do
  [ -f "$src_dir/$file" ] || download_needed=1
done <<<"$uris"
if [ $download_needed -eq 1 ]; then
  say "downloading source packages into $src_dir"
  if ! (cd "$src_dir" && apt-get source --download-only -qq "${source_packages[@]}" >/dev/null 2>&1); then
    as_root apt-get update -qq
    uris=$(list_sources)
    (cd "$src_dir" && apt-get source --download-only -qq "${source_packages[@]}" >/dev/null) ||
      die "apt-get source failed"
  fi
fi

# Unpacks each package (Debian's patches applied, then ours from cmake/web/patches, named
# SOURCE.TOPIC.patch) into src/NAME_VERSION; records where. A changed patch unpacks it anew.
declare -A source_dir version
while read -r _ file _; do
  case $file in *.dsc) ;; *) continue ;; esac
  name=${file%%_*}
  ver=${file#*_}
  ver=${ver%.dsc}
  version[$name]=$ver
  dir=$src_dir/${name}_$ver
  source_dir[$name]=$dir
  patches=()
  for f in "$repo/cmake/web/patches/$name".*.patch; do [ -f "$f" ] && patches+=("$f"); done
  patch_sum=none
  [ ${#patches[@]} -eq 0 ] || patch_sum=$(cat "${patches[@]}" | sha256sum | cut -c1-16)
  if [ -d "$dir" ] && [ "$(cat "$dir/.web-deps-patches" 2>/dev/null)" != "$patch_sum" ]; then
    rm -rf "$dir"
  fi
  if [ ! -d "$dir" ]; then
    log=$src_dir/$name.unpack.log
    rm -rf "$dir.partial"
    dpkg-source -x "$src_dir/$file" "$dir.partial" >"$log" 2>&1 ||
      die "dpkg-source -x $file failed (see $log)"
    for f in "${patches[@]}"; do
      patch -p1 -d "$dir.partial" <"$f" >>"$log" 2>&1 || die "$(basename "$f") does not apply (see $log)"
    done
    echo "$patch_sum" >"$dir.partial/.web-deps-patches"
    mv "$dir.partial" "$dir"
  fi
done <<<"$uris"
for p in "${source_packages[@]}"; do
  [ -n "${source_dir[$p]:-}" ] || die "no source found for $p"
done

# --- Builds -----------------------------------------------------------------------------------
# No -pthread anywhere: the game runs without Emscripten threads. Position-independent code is
# off, since nothing is linked dynamically and PIC costs indirections in wasm.
common=(
  -G Ninja
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib
  -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  # emcmake's default emulator passes node a flag that node 20 refuses.
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node)"
)

declare -A key
built=()
reused=()

# build NAME SOURCE_DIR "DEPENDENCIES" CMAKE_ARGS...
build() {
  local name=$1 src=$2 deps=$3
  shift 3
  local recipe="$emcc_version|$src|${common[*]}|$*"
  local d
  for d in $deps; do recipe+="|$d=${key[$d]}"; done
  [ -f "$src/CMakeLists.txt" ] && recipe+="|$(sha256sum "$src/CMakeLists.txt")"
  [ -f "$src/.web-deps-patches" ] && recipe+="|patches $(cat "$src/.web-deps-patches")"
  key[$name]=$(printf '%s' "$recipe" | sha256sum | cut -c1-16)

  local stamp=$stamp_dir/$name
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${key[$name]}" ]; then
    reused+=("$name")
    say "$name reused"
    return
  fi
  local t0=$SECONDS bdir=$work_dir/$name log=$work_dir/$name.log
  rm -rf "$bdir" "$stamp"
  if ! { emcmake cmake -S "$src" -B "$bdir" "${common[@]}" "$@" &&
         cmake --build "$bdir" -j "$jobs" &&
         cmake --install "$bdir"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    die "$name failed (log: $log)"
  fi
  # A port would mean a download from outside Debian's archive: no -sUSE_* flag may reach emcc
  # (Emscripten's sysroot even holds an SDL2 package that asks for one), and emcc must not
  # have tried to fetch or build into its cache.
  if grep -qE -- '-s ?USE_[A-Z0-9_]+=[1-9]' "$bdir/build.ninja" ||
     grep -qiE 'ports:|retrieving port|FROZEN_CACHE' "$log"; then
    grep -hiE -- '-s ?USE_[A-Z0-9_]+=[1-9]|ports:|retrieving port|FROZEN_CACHE' "$bdir/build.ninja" "$log" |
      cut -c1-200 | head -n 5 >&2
    die "$name asked Emscripten for a port (log: $log)"
  fi
  echo "${key[$name]}" >"$stamp"
  built+=("$name")
  say "$name built ($((SECONDS - t0)) s)"
}

# SDL2: video through WebGL, audio through Web Audio, joystick through the Gamepad API; its
# threads stay off (the generic no-thread fallback), as there is no -pthread.
# Its configure runs some 300 checks, each a full emcc link (about two minutes, one at a time);
# they are only compiled here, which gives the same SDL_config.h. The one check that a compile
# cannot answer is given: iconv lives in Emscripten's libc, there is no libiconv. A check that
# compiles but would not link shows up as an undefined symbol when the game links, never silently.
build sdl2 "${source_dir[libsdl2]}" "" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF \
  -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY -DHAVE_LIBICONV=OFF

# FreeType without its optional libraries (it inflates gzip fonts with its own code).
build freetype "${source_dir[freetype]}" "" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON

# SDL2_image: PNG through its built-in stb_image, saved through its built-in miniz (IMG_SavePNG),
# SVG through its built-in nanosvg, BMP; the other formats the game does not ship are left out.
build sdl2-image "${source_dir[libsdl2-image]}" "sdl2" \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# SDL2_ttf on FreeType alone: Debian strips the bundled harfbuzz, and FreeType's kerning is
# enough for the game's left-to-right text.
build sdl2-ttf "${source_dir[libsdl2-ttf]}" "sdl2 freetype" \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# SDL2_mixer: the game loads WAV only (Mix_LoadWAV_RW), which needs no codec library.
build sdl2-mixer "${source_dir[libsdl2-mixer]}" "sdl2" \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= -DSDL2MIXER_WAVE=ON

build box2d "${source_dir[box2d]}" "" \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# Dear ImGui has no build of its own upstream; ours compiles the core and the SDL2 and
# SDL_Renderer backends.
imgui_version=${version[imgui]%%+*}
build imgui "$repo/cmake/web/imgui" "sdl2" \
  -DIMGUI_SOURCE_DIR="${source_dir[imgui]}" -DIMGUI_VERSION="$imgui_version"

# Header-only: installed from their own sources so their CMake packages land in the prefix
# too, and no host include folder (with glibc's headers beside them) reaches emcc.
build nlohmann-json "${source_dir[nlohmann-json3]}" "" \
  -DJSON_BuildTests=OFF -DJSON_Install=ON -DBUILD_TESTING=OFF
build cli11 "${source_dir[cli11]}" "" \
  -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF -DCLI11_INSTALL=ON
build tweeny "${source_dir[tweeny]}" "" -DTWEENY_BUILD_DOCUMENTATION=OFF

say "${#built[@]} built, ${#reused[@]} reused in $((SECONDS - start)) s"
say "prefix: $prefix"
