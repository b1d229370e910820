#!/usr/bin/env bash
# Installs the Debian packages listed in tools/packages.txt (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=$(grep -v -E '^\s*(#|$)' tools/packages.txt)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# Nothing to do when every package is installed already (the test stages call this in turn).
if dpkg-query -W -f='${db:Status-Abbrev}\n' $packages 2> /dev/null | grep -qv '^ii' \
    || [ "$(dpkg-query -W -f='${db:Status-Abbrev}\n' $packages 2> /dev/null | wc -l)" -ne "$(echo $packages | wc -w)" ]; then
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $packages
fi
