#!/usr/bin/env bash
# Installs what the Windows cross build and its Wine test run need (tools/packages-windows.txt),
# and adds Debian's source entries that tools/windows/build-deps.sh fetches from.
set -euo pipefail
cd "$(dirname "$0")/../.."

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# deb-src twin of every deb822 entry of Debian's own archive, written once.
src_list=/etc/apt/sources.list.d/morvelta-deb-src.sources
if [ ! -e "$src_list" ] && ! grep -rqsE '^\s*(Types:.*deb-src|deb-src\s)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    entries=""
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        grep -q 'debian' "$f" || continue
        entries+="$(sed -E 's/^Types:.*/Types: deb-src/' "$f")"$'\n\n'
    done
    if [ -z "$entries" ] && [ -e /etc/apt/sources.list ]; then
        # One-line format: same lines with deb-src.
        entries="$(grep -E '^\s*deb\s' /etc/apt/sources.list | sed -E 's/^\s*deb\s/deb-src /')"
        src_list=/etc/apt/sources.list.d/morvelta-deb-src.list
    fi
    printf '%s\n' "$entries" | $sudo tee "$src_list" > /dev/null
fi

packages=$(grep -v -E '^\s*(#|$)' tools/packages-windows.txt)
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $packages
