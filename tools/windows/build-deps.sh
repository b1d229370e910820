#!/usr/bin/env bash
# Builds the Windows x64 libraries that Debian's JUCE leaves out (libpng, libjpeg-turbo) and
# GoogleTest, static, from Debian's own sources, with the MinGW-w64 cross toolchain.
# Usage: tools/windows/build-deps.sh [prefix]   (default build-windows/deps)
# Each library is built once; delete its stamp in <prefix>/stamps to build it again.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

prefix=${1:-$root/build-windows/deps}
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
work="$prefix/work"
stamps="$prefix/stamps"
mkdir -p "$work" "$stamps"

toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
mingw_zlib=/usr/x86_64-w64-mingw32/lib/libz.a
jobs=$(nproc)

configure_and_install() # source-dir build-dir cmake-args...
{
    local src=$1 bld=$2
    shift 2
    cmake -S "$src" -B "$bld" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        "$@" > "$bld.configure.log" 2>&1 || { cat "$bld.configure.log"; return 1; }
    cmake --build "$bld" -j"$jobs" > "$bld.build.log" 2>&1 || { tail -50 "$bld.build.log"; return 1; }
    cmake --install "$bld" > "$bld.install.log" 2>&1 || { cat "$bld.install.log"; return 1; }
}

# Unpacks Debian's source package (with Debian's patches) into work/<package>-<upstream version>.
# The newest source version of the archive can be missing from a mirror, so older ones are tried.
fetch_source() # package -> prints the unpacked folder
{
    local package=$1 version
    (
        cd "$work"
        rm -rf "$package"-[0-9]*/
        if ! apt-get source --only-source "$package" > "$work/$package.source.log" 2>&1; then
            for version in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -rV | uniq); do
                apt-get source --only-source "$package=$version" >> "$work/$package.source.log" 2>&1 && break
            done
        fi
    )
    local dir
    dir=$(find "$work" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
    if [ -z "$dir" ]; then
        cat "$work/$package.source.log" >&2
        echo "could not fetch the Debian source of $package (is there a deb-src entry?)" >&2
        return 1
    fi
    echo "$dir"
}

if [ ! -e "$stamps/libpng" ]; then
    echo "== libpng for Windows x64"
    src=$(fetch_source libpng1.6)
    configure_and_install "$src" "$work/libpng-build" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
        -DZLIB_LIBRARY="$mingw_zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
    touch "$stamps/libpng"
fi

if [ ! -e "$stamps/libjpeg" ]; then
    echo "== libjpeg-turbo for Windows x64"
    src=$(fetch_source libjpeg-turbo)
    # No SIMD: it needs nasm, and JUCE only decodes a few images with it.
    configure_and_install "$src" "$work/libjpeg-build" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" \
        -DCMAKE_INSTALL_BINDIR="$work/libjpeg-unused" -DCMAKE_INSTALL_DATAROOTDIR="$work/libjpeg-unused"
    # JUCE includes jpeglib.h with JPEG_INTERNALS, which pulls in the internal header.
    cp "$src/jpegint.h" "$prefix/include/"
    # The Windows jconfig.h leaves out "boolean" once <windows.h> is in, but JUCE includes
    # jpeglib.h inside its own namespace (after windows.h) and needs the type declared there.
    sed -i -E '/^#ifndef __RPCNDR_H__/{N;N;s/^#ifndef __RPCNDR_H__[^\n]*\n(typedef unsigned char boolean;)\n#endif/\1/}' \
        "$prefix/include/jconfig.h"
    grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h"
    touch "$stamps/libjpeg"
fi

if [ ! -e "$stamps/googletest" ]; then
    echo "== GoogleTest for Windows x64"
    configure_and_install /usr/src/googletest "$work/googletest-build" \
        -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_LIBDIR=lib
    touch "$stamps/googletest"
fi

echo "Windows libraries in $prefix"
