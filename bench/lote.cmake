# bench_lote: experimento over a grid of 12 settings x 32 seeds of W1 with one run at a time
# against one per core, and the peak memory of sweeps of 10^4 and 10^5 runs.
add_executable(bench_lote ${CMAKE_CURRENT_LIST_DIR}/bench_lote.cpp)
target_link_libraries(bench_lote PRIVATE lumivarta_apoio)
add_dependencies(bench_lote lumivarta-lote)
target_compile_definitions(bench_lote PRIVATE
  LUMIVARTA_LOTE="$<TARGET_FILE:lumivarta-lote>"
  LUMIVARTA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
