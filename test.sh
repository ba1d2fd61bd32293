#!/usr/bin/env bash
# Builds Lumivarta and runs every test. On Debian it first installs the packages it needs when
# they are missing; elsewhere it names them and stops.
set -euo pipefail
cd "$(dirname "$0")"

pacotes=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev libfann-dev
         qt6-base-dev libqt6opengl6-dev libxkbcommon-dev fonts-liberation
         clang-14 libclang-rt-14-dev)

faltam=()
if command -v dpkg-query >/dev/null 2>&1; then
  for p in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
  done
  if [ ${#faltam[@]} -gt 0 ]; then
    echo "Instalando os pacotes que faltam: ${faltam[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltam[@]}"
  fi
elif ! command -v cmake >/dev/null 2>&1; then
  echo "Este sistema não usa apt. Instale o equivalente de: ${pacotes[*]}" >&2
  exit 1
fi

pasta=${LUMIVARTA_BUILD:-build}
nucleos=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$pasta" -j "$nucleos"
ctest --test-dir "$pasta" --output-on-failure -j "$nucleos"
