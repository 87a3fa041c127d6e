#!/usr/bin/env bash
# Cross-builds the archive library (libarchive) for 64-bit Windows, statically, from Debian's
# own source package, with zlib (for zip) from Debian's MinGW-w64 package. Debian ships no
# Windows build of it. The source comes through apt like any Debian package: a list of source
# entries of our own, handed to apt-get by its options, so the machine's lists stay untouched.
# Installs into build-mingw/archive (lib/libarchive.a, include/archive.h); does nothing when
# that is already built.
# Usage: scripts/build-windows-archive.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work="$PWD/build-mingw/archive-source"
prefix="$PWD/build-mingw/archive"
if [ -f "$prefix/lib/libarchive.a" ] && [ -f "$prefix/include/archive.h" ]; then
    exit 0
fi

rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
# The release the machine runs (bookworm, trixie, jammy...), from the same mirror.
. /etc/os-release
suite=${VERSION_CODENAME:?the release has no code name in /etc/os-release}
if [ "${ID:-}" = ubuntu ]; then
    mirror=http://archive.ubuntu.com/ubuntu
    components="main universe"
else
    mirror=http://deb.debian.org/debian
    components=main
fi
echo "deb-src $mirror $suite $components" >"$work/sources.list"
apt_options=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
    -o APT::Sandbox::User=root -o Debug::NoLocking=1)
echo "Fetching the archive library's Debian source ($suite)..."
apt-get "${apt_options[@]}" -qq update
(cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only libarchive >/dev/null)
# apt has checked the files against the release's signed index; dpkg-source's own check of the
# maintainer's signature needs a keyring this machine need not have.
dpkg-source -x "$work"/libarchive_*.dsc "$work/source" >/dev/null 2>&1

echo "Cross-building the archive library for Windows (a few minutes)..."
mkdir -p "$work/build"
# The generated files are used as shipped: the autotools never run again.
make_options=(ACLOCAL=true AUTOCONF=true AUTOHEADER=true AUTOMAKE=true)
(
    cd "$work/build"
    ../source/configure --host=x86_64-w64-mingw32 --prefix="$prefix" \
        --disable-shared --enable-static --disable-bsdtar --disable-bsdcpio --disable-bsdcat \
        --disable-acl --disable-xattr --without-openssl --without-nettle --without-mbedtls \
        --without-xml2 --without-expat --without-bz2lib --without-lzma --without-zstd \
        --without-lz4 --without-lzo2 --without-libb2 --without-cng --without-iconv \
        CC=x86_64-w64-mingw32-gcc-posix CFLAGS=-O2 >configure.log 2>&1 ||
        { tail -n 30 configure.log; exit 1; }
    make -j"$(nproc)" "${make_options[@]}" libarchive.la >make.log 2>&1 ||
        { tail -n 30 make.log; exit 1; }
    make "${make_options[@]}" install-libLTLIBRARIES install-includeHEADERS >/dev/null
)
# Its licence goes with every program built with it.
cp "$work/source/COPYING" "$prefix/COPYING.libarchive"
rm -rf "$work"
echo "Archive library for Windows: $prefix/lib/libarchive.a"
