#!/usr/bin/env bash
# Fetches and unpacks the Debian source packages named, of the release this machine runs, into
# FOLDER/PACKAGE each. The source comes through apt like any Debian package: a list of source
# entries of our own, handed to apt-get by its options, so the machine's lists stay untouched.
# Usage: scripts/fetch-debian-source.sh FOLDER PACKAGE...
set -euo pipefail
work=$1
shift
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
echo "Fetching the Debian sources of: $* ($suite)..."
apt-get "${apt_options[@]}" -qq update
(cd "$work" && apt-get "${apt_options[@]}" -qq source --download-only "$@" >/dev/null)
# apt has checked the files against the release's signed index; dpkg-source's own check of the
# maintainer's signature needs a keyring this machine need not have.
for package in "$@"; do
    dpkg-source -x "$work/${package}"_*.dsc "$work/$package" >/dev/null 2>&1
done
