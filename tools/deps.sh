#!/usr/bin/env bash
# Installs the Debian packages the project needs, but only those that are missing, so that a
# second call is quick and needs no network.
set -euo pipefail
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libgl-dev
    libimagequant-dev libgif-dev
    libbenchmark-dev
    fonts-urw-base35 fonts-dejavu-core fontconfig
)
if [ "${1:-}" = "--with-display" ]; then
    packages+=(xvfb xauth)
fi
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages need root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
