#!/usr/bin/env bash
# Builds the libraries the browser build links, for WebAssembly, from Debian's own source
# packages of them, into a cache folder (printed on the last line). The folder is named after
# the source versions (and the recipes' own number), so a second run finds it done and builds
# nothing. Sources come through apt from the archive the machine
# already uses, with a private sources file: the system's own apt setup is not touched.
#
#   tools/web-deps.sh            build what is missing, print the prefix
#   NURVELO_WEB_CACHE=DIR ...    keep the cache there (default ~/.cache/nurvelo-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${NURVELO_WEB_CACHE:-$HOME/.cache/nurvelo-web}
jobs=${NURVELO_WEB_JOBS:-1}
export NODE_PATH=/usr/share/nodejs

# Debian source package and the library it gives us, in build order.
packages=(libsdl2 libsdl2-image freetype harfbuzz libsdl2-ttf libsdl2-mixer mpg123 chipmunk
          libplist tinyxml2 sqlite3 fribidi)

mkdir -p "$cache/apt/lists/partial" "$cache/src"
sources="$cache/apt/sources.list"
{
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main"
} >"$sources"
apt_opts=(-o "Dir::Etc::SourceList=$sources" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$cache/apt/lists" -o Debug::NoDropPrivs=true -o APT::Sandbox::User=root)

# The source lists are fetched once a day at most.
if [[ -z $(find "$cache/apt/lists" -maxdepth 1 -name '*Sources*' -mtime -1 2>/dev/null) ]]; then
    apt-get "${apt_opts[@]}" -qq update
fi
version() { apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
key=""
declare -A versions
for p in "${packages[@]}"; do
    versions[$p]=$(version "$p")
    [[ -n ${versions[$p]} ]] || { echo "web-deps: no source package $p" >&2; exit 1; }
    key+="$p=${versions[$p]};"
done
# Raised when a recipe below changes what it builds.
key+="recipe=1"
digest=$(printf '%s' "$key" | sha1sum | cut -c1-12)
prefix="$cache/deps-$digest"
if [[ -f $prefix/.done ]]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$prefix"
work="$cache/build-$digest"
mkdir -p "$work"

dsc() { local v=${versions[$1]}; echo "$cache/src/${1}_${v#*:}.dsc"; }

# Every source package first, one after another (apt takes one download at a time). A
# signature the archive lists but no longer holds (mpg123's) fails the download after the
# files themselves have come; unpacking finds out whether anything needed is missing.
for p in "${packages[@]}"; do
    [[ -f $(dsc "$p") ]] && continue
    (cd "$cache/src" && apt-get "${apt_opts[@]}" -qq source --download-only "$p=${versions[$p]}" >/dev/null 2>&1) ||
        [[ -f $(dsc "$p") ]] || { echo "web-deps: cannot fetch the source of $p ${versions[$p]}" >&2; exit 1; }
done

# unpack PACKAGE: the package's source tree in the work folder; prints its path.
unpack() {
    (cd "$work" && dpkg-source --no-check -x "$(dsc "$1")" "$1" >/dev/null) || return 1
    echo "$work/$1"
}

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
export PKG_CONFIG_PATH=""
common_cmake=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2)

# cmake_build SOURCE [OPTIONS...]
cmake_build() {
    local src=$1
    shift
    emcmake cmake -S "$src" -B "$src/_build" "${common_cmake[@]}" "$@" >"$src/_build.log" 2>&1 ||
        { tail -30 "$src/_build.log"; return 1; }
    cmake --build "$src/_build" -j "$jobs" >>"$src/_build.log" 2>&1 || { tail -30 "$src/_build.log"; return 1; }
    cmake --install "$src/_build" >>"$src/_build.log" 2>&1
}

# configure_build SOURCE [OPTIONS...]
# These packages' config.sub predates WebAssembly; a 32-bit Linux host has the same type sizes
# and keeps configure from running what it compiled.
configure_build() {
    local src=$1
    shift
    (cd "$src" && emconfigure ./configure --prefix="$prefix" --host=i686-pc-linux-gnu \
        --disable-shared --enable-static "$@" >_build.log 2>&1 &&
        emmake make -j "$jobs" >>_build.log 2>&1 && emmake make install >>_build.log 2>&1) ||
        { tail -30 "$src/_build.log"; return 1; }
}

# build PACKAGE: unpacks and builds one package, once (a stamp marks it done), logging to
# the work folder.
build() {
    local p=$1 src
    [[ -f $prefix/.stamps/$p ]] && return 0
    echo "web-deps: building $p ${versions[$p]}" >&2
    rm -rf "${work:?}/$p"
    src=$(unpack "$p") || { echo "web-deps: cannot unpack $p" >&2; return 1; }
    "build_$p" "$src" || { echo "web-deps: $p failed (log: $src/_build.log)" >&2; return 1; }
    mkdir -p "$prefix/.stamps"
    touch "$prefix/.stamps/$p"
}

# The SDL libraries write a pkg-config file only for a shared build; ours are static.
#   sdl_pc NAME PACKAGE REQUIRES...
sdl_pc() {
    local name=$1 package=$2
    shift 2
    printf 'prefix=%s\nName: %s\nDescription: %s\nVersion: %s\nRequires: %s\nLibs: -L${prefix}/lib -l%s\nCflags: -I${prefix}/include/SDL2\n' \
        "$prefix" "$name" "$name" "${versions[$package]%%+*}" "$*" "$name" >"$prefix/lib/pkgconfig/$name.pc"
}

build_libsdl2() { cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }

# PNG through the decoder the library carries (and its own writer), nothing else.
build_libsdl2-image() {
    cmake_build "$1" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
        -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
        -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_PNG=ON &&
        sdl_pc SDL2_image libsdl2-image sdl2
}

# Without HarfBuzz (which is built over FreeType), as FreeType's own notes advise.
build_freetype() {
    cmake_build "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
}

build_harfbuzz() {
    cmake_build "$1" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
        -DHB_BUILD_TESTS=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF
}

build_libsdl2-ttf() {
    cmake_build "$1" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF &&
        sdl_pc SDL2_ttf libsdl2-ttf sdl2 freetype2 harfbuzz
}

# MP3 and WAV through the decoders the library carries; no other format is played.
build_libsdl2-mixer() {
    cmake_build "$1" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_FLAC=OFF \
        -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON &&
        sdl_pc SDL2_mixer libsdl2-mixer sdl2
}

build_mpg123() {
    configure_build "$1" --with-cpu=generic_nofpu --disable-modules --with-default-audio=dummy \
        --with-audio=dummy --disable-components --enable-libmpg123
}

build_chipmunk() {
    cmake_build "$1" -DBUILD_DEMOS=OFF -DBUILD_SHARED=OFF -DBUILD_STATIC=ON -DINSTALL_STATIC=ON \
        -DCMAKE_C_FLAGS="-O2 -DNDEBUG"
}

# The package carries no generated configure; the C library is a handful of files.
build_libplist() {
    (cd "$1" && mkdir -p _objects "$prefix/include/plist" "$prefix/lib/pkgconfig" &&
        for c in src/{base64,bytearray,hashtable,ptrarray,time64,xplist,bplist,plist}.c libcnary/{node,node_list}.c; do
            emcc -O2 -DHAVE_MEMMEM -DHAVE_STRPTIME -Iinclude -Isrc -Ilibcnary/include -c "$c" \
                -o "_objects/$(basename "$c" .c).o" || exit 1
        done >_build.log 2>&1 &&
        emar rcs "$prefix/lib/libplist-2.0.a" _objects/*.o && cp include/plist/plist.h "$prefix/include/plist/" &&
        printf 'prefix=%s\nName: libplist-2.0\nDescription: property lists\nVersion: %s\nLibs: -L${prefix}/lib -lplist-2.0\nCflags: -I${prefix}/include\n' \
            "$prefix" "${versions[libplist]%%-*}" >"$prefix/lib/pkgconfig/libplist-2.0.pc") ||
        { tail -30 "$1/_build.log"; return 1; }
}

build_tinyxml2() { cmake_build "$1" -Dtinyxml2_BUILD_TESTING=OFF; }

# The amalgamation is generated by the host's compiler and tclsh, then compiled for the page:
# no threads, no extensions and no write-ahead log (it needs shared memory) there.
build_sqlite3() {
    (cd "$1" && ./configure --disable-tcl >_build.log 2>&1 && make sqlite3.c >>_build.log 2>&1 &&
        emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c sqlite3.c -o sqlite3.o >>_build.log 2>&1 &&
        emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" &&
        cp sqlite3.h sqlite3ext.h "$prefix/include/" &&
        printf 'prefix=%s\nName: sqlite3\nDescription: SQLite\nVersion: %s\nLibs: -L${prefix}/lib -lsqlite3\nCflags: -I${prefix}/include\n' \
            "$prefix" "$(cat VERSION)" >"$prefix/lib/pkgconfig/sqlite3.pc") ||
        { tail -30 "$1/_build.log"; return 1; }
}

build_fribidi() { configure_build "$1" --disable-docs; }

# Three chains side by side (configure checks run the compiler one at a time, so each chain is
# mostly one core): the SDL libraries, the text libraries, and the rest.
chain() { local p; for p in "$@"; do build "$p" || return 1; done; }
chain libsdl2 libsdl2-image libsdl2-mixer &
sdl=$!
chain freetype harfbuzz &
text=$!
chain chipmunk tinyxml2 sqlite3 fribidi libplist mpg123 &
rest=$!
failed=0
wait "$sdl" || failed=1
wait "$text" || failed=1
((failed == 0)) && chain libsdl2-ttf || failed=1
wait "$rest" || failed=1
((failed == 0)) || exit 1

# RapidJSON is headers only: those of the machine's own rapidjson-dev serve the page too.
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
cp -r /usr/include/rapidjson "$prefix/include/"
sed "s|^includedir=.*|includedir=$prefix/include|" /usr/share/pkgconfig/RapidJSON.pc >"$prefix/lib/pkgconfig/RapidJSON.pc"

touch "$prefix/.done"
rm -rf "$work"
echo "$prefix"
