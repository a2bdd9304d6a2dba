#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need. Idempotent: a machine that
# already has everything returns at once without touching apt.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config lld
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libbox2d-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  clang-format
)
# The clang build and the fuzzers (libFuzzer is in clang's runtime libraries).
if [[ "${KAVO2_WITH_CLANG:-0}" == 1 ]]; then packages+=(clang libclang-rt-dev); fi
# The kill test kills the game at chosen system calls.
if [[ "${KAVO2_WITH_KILLTEST:-0}" == 1 ]]; then packages+=(strace); fi
# Extra packages for the screenshot and window checks (a virtual display).
if [[ "${KAVO2_WITH_XVFB:-0}" == 1 ]]; then packages+=(xvfb xauth); fi
# Extra packages for building and checking the Debian package (scripts/package).
if [[ "${KAVO2_WITH_PACKAGING:-0}" == 1 ]]; then packages+=(dpkg-dev file lintian desktop-file-utils appstream); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
