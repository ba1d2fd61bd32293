#!/usr/bin/env bash
# Builds Lumivarta and runs every test. On Debian it first installs the packages it needs when
# they are missing; elsewhere it names them and stops.
set -euo pipefail
cd "$(dirname "$0")"

# The last lines: making the Debian package (dpkg-dev, file) and Debian's and AppStream's checkers;
# GNU parallel and unshare (util-linux) for the README's cluster recipes.
pacotes=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev libfann-dev
         qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev fonts-liberation
         clang-14 libclang-rt-14-dev
         dpkg-dev file lintian appstream desktop-file-utils
         parallel util-linux)

. ferramentas/instala-pacotes.sh
InstalaPacotes "${pacotes[@]}"

pasta=${LUMIVARTA_BUILD:-build}
nucleos=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$pasta" -j "$nucleos"
ctest --test-dir "$pasta" --output-on-failure -j "$nucleos"
