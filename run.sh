#!/usr/bin/env bash
# Builds the Lumivarta window and starts it. On Debian it first installs the packages it needs
# when they are missing; elsewhere it names them and stops. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

# The build folder is the one ./test.sh uses, configured the same way, so the two share it; the
# test and benchmark libraries are needed to configure it even though only the window is built.
pacotes=(cmake make g++ qt6-base-dev libqt6opengl6-dev libxkbcommon-dev fonts-liberation
         qt6-translations-l10n
         libgtest-dev libgmock-dev libbenchmark-dev libfann-dev)

. ferramentas/instala-pacotes.sh
InstalaPacotes "${pacotes[@]}"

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
