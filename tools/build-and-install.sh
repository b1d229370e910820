#!/usr/bin/env bash
# Sets up a fresh Debian/Ubuntu machine, builds MORVELTA.vst3 and installs it into ~/.vst3.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
# The shipped module talks to the service of the build setting's default, also in a tree that
# the tests configured for their local server.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -U MORVELTA_SERVICE_BASE_URL
cmake --build build --target MORVELTA_VST3 -j"$(nproc)"

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/MORVELTA.vst3"
cp -r build/MORVELTA_artefacts/Release/VST3/MORVELTA.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/MORVELTA.vst3"
