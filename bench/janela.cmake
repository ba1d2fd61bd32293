# bench_janela: a training run started from the window's "Treinar" against the core's run alone
# on W1, in one process, offscreen.
if(TARGET lumivarta_janela)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
  add_executable(bench_janela ${CMAKE_CURRENT_LIST_DIR}/bench_janela.cpp)
  target_link_libraries(bench_janela PRIVATE
    lumivarta_janela lumivarta_apoio benchmark::benchmark Qt6::Test)
endif()
