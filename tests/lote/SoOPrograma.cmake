# A fresh build folder in which only the program is built, as ./run.sh builds it, then installed
# and run by Instalado.cmake: the install needs nothing that the program's build did not make.
#   FONTE: the source tree   PASTA: a folder of its own   GERADOR, COMPILADOR: those of the build
#   VERSAO, FIXTURES: as Instalado.cmake takes them
file(REMOVE_RECURSE ${PASTA})
# Unoptimised, which builds in half the time: what the install needs does not depend on it.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${FONTE} -B ${PASTA}/build -G ${GERADOR}
                        -DCMAKE_CXX_COMPILER=${COMPILADOR} -DCMAKE_BUILD_TYPE=Debug
                        -DBUILD_TESTING=OFF -DLUMIVARTA_BENCHMARKS=OFF -DLUMIVARTA_JANELA=OFF
  OUTPUT_VARIABLE saida ERROR_VARIABLE saida RESULT_VARIABLE resultado)
if(NOT resultado)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${PASTA}/build --target lumivarta-lote -j 4
    OUTPUT_VARIABLE saida ERROR_VARIABLE saida RESULT_VARIABLE resultado)
endif()
if(resultado)
  message(FATAL_ERROR "a construção de lumivarta-lote falhou (${resultado}): ${saida}")
endif()
set(BUILD ${PASTA}/build)
set(PREFIXO ${PASTA}/instalado)
include(${CMAKE_CURRENT_LIST_DIR}/Instalado.cmake)
file(REMOVE_RECURSE ${PASTA})
