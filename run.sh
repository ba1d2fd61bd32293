#!/usr/bin/env bash
# Builds the Lumivarta window, and lumivarta-lote beside it, and starts the window. On Debian it
# first installs the packages it needs when they are missing; elsewhere it names them and stops.
# Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

# A build folder of its own, configured without the tests and the benchmarks, so the window needs
# neither GoogleTest nor Google Benchmark nor FANN.
pacotes=(cmake make g++ qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev fonts-liberation
         qt6-translations-l10n)

. ferramentas/instala-pacotes.sh
InstalaPacotes "${pacotes[@]}"

pasta=${LUMIVARTA_BUILD_JANELA:-build-janela}
nucleos=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DLUMIVARTA_BENCHMARKS=OFF "$@"
cmake --build "$pasta" --target lumivarta lumivarta-lote -j "$nucleos"

# Without a display the build is all there is to do: it succeeded, and the install can follow.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Programa compilado em $pasta/ui/lumivarta, mas não há tela para mostrá-lo" \
       "(DISPLAY e WAYLAND_DISPLAY estão vazios). Para instalá-lo: cmake --install $pasta --prefix PASTA"
  exit 0
fi
exec "$pasta/ui/lumivarta"
