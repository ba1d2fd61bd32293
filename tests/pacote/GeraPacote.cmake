# Makes the Debian package of the build BUILD with CPack, as ./pacote.sh does, into PASTA, and
# unpacks it into PASTA/extraido with dpkg-deb -x.
#   CPACK: the cpack program   BUILD: the build folder   PASTA: a folder of its own
file(REMOVE_RECURSE ${PASTA})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${PASTA}
  OUTPUT_VARIABLE saida ERROR_VARIABLE saida RESULT_VARIABLE resultado)
file(GLOB pacote ${PASTA}/lumivarta_*.deb)
list(LENGTH pacote pacotes)
if(resultado OR NOT pacotes EQUAL 1)
  message(FATAL_ERROR "cpack falhou (${resultado}): ${saida}")
endif()
execute_process(COMMAND dpkg-deb -x ${pacote} ${PASTA}/extraido RESULT_VARIABLE resultado)
if(resultado)
  message(FATAL_ERROR "dpkg-deb -x ${pacote} falhou: ${resultado}")
endif()
