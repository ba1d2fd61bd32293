#!/usr/bin/env bash
# Builds the Lumivarta window and starts it. On Debian it first installs the packages it needs
# when they are missing; elsewhere it names them and stops. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

# The build folder is the one ./test.sh uses, configured the same way, so the two share it; the
# test and benchmark libraries are needed to configure it even though only the window is built.
pacotes=(cmake make g++ qt6-base-dev libqt6opengl6-dev libxkbcommon-dev fonts-liberation
         libgtest-dev libgmock-dev libbenchmark-dev libfann-dev)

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
cmake --build "$pasta" --target lumivarta -j "$nucleos"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Programa compilado em $pasta/ui/lumivarta, mas não há tela para mostrá-lo" \
       "(DISPLAY e WAYLAND_DISPLAY estão vazios)." >&2
  exit 1
fi
exec "$pasta/ui/lumivarta"
