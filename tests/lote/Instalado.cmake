# Installs the build into a prefix of its own and runs the installed lumivarta-lote there, from a
# folder of its own: its version, its manual page, and a load that finds the file its save wrote.
#   BUILD: the build folder   PREFIXO: a folder to install into   VERSAO: the project version
file(REMOVE_RECURSE ${PREFIXO})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIXO}
  RESULT_VARIABLE resultado OUTPUT_QUIET)
if(resultado)
  message(FATAL_ERROR "cmake --install falhou: ${resultado}")
endif()

set(programa ${PREFIXO}/bin/lumivarta-lote)
execute_process(COMMAND ${programa} --version OUTPUT_VARIABLE saida RESULT_VARIABLE resultado)
if(resultado OR NOT saida STREQUAL "lumivarta-lote ${VERSAO}\n")
  message(FATAL_ERROR "--version deu \"${saida}\" (${resultado})")
endif()

set(manual ${PREFIXO}/share/man/man1/lumivarta-lote.1)
file(READ ${manual} pagina)
if(NOT pagina MATCHES "\\.TH LUMIVARTA\\\\-LOTE 1" OR NOT pagina MATCHES "carregar\\\\-padroes")
  message(FATAL_ERROR "a página de manual instalada não é a de lumivarta-lote: ${manual}")
endif()

set(pasta ${PREFIXO}/trabalho)
file(MAKE_DIRECTORY ${pasta})
execute_process(COMMAND ${programa} --semente 1 criar-rede R1 5 salvar-rede R1
                        carregar-rede R1 classificar +1+1+1+1/+1-1-1+1/+1+1+1+1/+1-1-1+1/+1+1+1+1
  WORKING_DIRECTORY ${pasta} OUTPUT_VARIABLE saida ERROR_VARIABLE erros RESULT_VARIABLE resultado)
if(resultado OR NOT saida MATCHES "carregada de R1.Rede: 20-5-4")
  message(FATAL_ERROR "o programa instalado falhou (${resultado}): ${saida}${erros}")
endif()
execute_process(COMMAND ${programa} voar ERROR_VARIABLE erros RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 2 OR NOT erros STREQUAL
   "lumivarta-lote: passo desconhecido: \"voar\".\nExperimente 'lumivarta-lote --help'.\n")
  message(FATAL_ERROR "um passo desconhecido deu ${resultado}: ${erros}")
endif()
file(REMOVE_RECURSE ${PREFIXO})
