# Sourced by ./test.sh and ./run.sh: InstalaPacotes PACOTE... installs, on Debian, the packages
# that are missing (with sudo when not root); elsewhere it names them and stops unless cmake is
# already there.
InstalaPacotes() {
  local faltam=() p sudo=""
  if command -v dpkg-query >/dev/null 2>&1; then
    for p in "$@"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
    done
    if [ ${#faltam[@]} -gt 0 ]; then
      echo "Instalando os pacotes que faltam: ${faltam[*]}"
      [ "$(id -u)" -eq 0 ] || sudo="sudo"
      $sudo apt-get update -qq
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${faltam[@]}"
    fi
  elif ! command -v cmake >/dev/null 2>&1; then
    echo "Este sistema não usa apt. Instale o equivalente de: $*" >&2
    exit 1
  fi
}
