#!/usr/bin/env bash
# Builds both programs for Debian and makes their package, lumivarta_<versão>_amd64.deb, in this
# folder. On Debian it first installs the packages it needs when they are missing; elsewhere it
# names them and stops. Arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")"

# The window's packages, and what CPack needs to make a Debian package: dpkg-shlibdeps (dpkg-dev)
# finds the packages of the libraries, file finds the programs among the files.
pacotes=(cmake make g++ qt6-base-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev
         dpkg-dev file)

. ferramentas/instala-pacotes.sh
InstalaPacotes "${pacotes[@]}"

pasta=${LUMIVARTA_BUILD_PACOTE:-build-pacote}
nucleos=$(nproc 2>/dev/null || echo 2)
# Debian's compiler and linker flags for packages, all its hardening included (stack protector,
# fortified functions, relocations read-only and bound at start), and /usr, where the package
# puts the programs and their help.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$pasta" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DLUMIVARTA_BENCHMARKS=OFF "$@"
cmake --build "$pasta" -j "$nucleos"
rm -f "$pasta"/lumivarta_*.deb
(cd "$pasta" && cpack -G DEB)
pacote=$(cd "$pasta" && echo lumivarta_*.deb)
mv "$pasta/$pacote" .
echo "Pacote pronto: $PWD/$pacote (instale com: sudo apt install ./$pacote)"
