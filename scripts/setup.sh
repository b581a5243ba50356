#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent: apt-get runs only when something is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libtomlplusplus-dev libfmt-dev zlib1g-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool
  clang-14 libclang-rt-14-dev
  # The leaderboard server (hexfall-server) and its tests: HTTP, JSON, libsodium, SQLite,
  # PostgreSQL's client library and a PostgreSQL 15 that the tests start in a temporary folder.
  libcpp-httplib-dev nlohmann-json3-dev libsodium-dev libsqlite3-dev libpqxx-dev postgresql-15 curl jq
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
