#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each one for a bounded time, starting
# from the seed corpus. Fails on a crash, a sanitizer report or a hang; prints how many inputs
# each target ran. The inputs that crash are kept in the build folder under artefatos/.
#   LUMIVARTA_FUZZ_BUILD    build folder (default: build-fuzz at the root)
#   LUMIVARTA_FUZZ_SEGUNDOS seconds per target (default: 15)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMIVARTA_FUZZ_BUILD:-$raiz/build-fuzz}
segundos=${LUMIVARTA_FUZZ_SEGUNDOS:-15}

mkdir -p "$build"
cmake -S "$raiz" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIVARTA_FUZZ=ON -DBUILD_TESTING=OFF -DLUMIVARTA_JANELA=OFF -DLUMIVARTA_BENCHMARKS=OFF \
  >"$build/configuracao.log" 2>&1 || { cat "$build/configuracao.log"; exit 1; }
# The targets are listed once, in fuzz/CMakeLists.txt, which writes their names here.
mapfile -t alvos <"$build/fuzz/alvos.txt"
cmake --build "$build" -j8 --target "${alvos[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
falhas=()
resumo=()
for alvo in "${alvos[@]}"; do
  # New inputs go to a scratch corpus; the checked-in seeds are only read.
  trabalho="$build/fuzz/trabalho/$alvo"
  artefatos="$build/fuzz/artefatos"
  mkdir -p "$trabalho" "$artefatos"
  registro="$build/fuzz/$alvo.log"
  echo "== fuzz_$alvo por ${segundos}s"
  status=0
  "$build/fuzz/fuzz_$alvo" -max_total_time="$segundos" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artefatos/$alvo-" \
    "$trabalho" "$raiz/fuzz/corpus/$alvo" >"$registro" 2>&1 || status=$?
  execucoes=$(awk '/stat::number_of_executed_units/ {print $2}' "$registro")
  resumo+=("fuzz_$alvo: ${execucoes:-?} execuções, código de saída $status")
  if [ "$status" -ne 0 ]; then
    falhas+=("$alvo")
    tail -n 60 "$registro"
  fi
done
printf '%s\n' "${resumo[@]}"
if [ "${#falhas[@]}" -ne 0 ]; then
  echo "Falhas no fuzzing: ${falhas[*]} (entradas em $build/fuzz/artefatos)" >&2
  exit 1
fi
