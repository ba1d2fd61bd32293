# Runs the lumivarta-lote installed under PREFIXO from a folder of its own: its version, its
# manual page, a network trained on the fixtures that reads a drawn 8, and a load that finds the
# file its save wrote.
#   PREFIXO: the installed tree   VERSAO: the project version   FIXTURES: tests/fixtures/lote
#   BUILD: when given, the build folder installed into PREFIXO first, and removed after
if(DEFINED BUILD)
  file(REMOVE_RECURSE ${PREFIXO})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIXO}
    RESULT_VARIABLE resultado OUTPUT_QUIET)
  if(resultado)
    message(FATAL_ERROR "cmake --install falhou: ${resultado}")
  endif()
endif()

set(programa ${PREFIXO}/bin/lumivarta-lote)
execute_process(COMMAND ${programa} --version OUTPUT_VARIABLE saida RESULT_VARIABLE resultado)
if(resultado OR NOT saida STREQUAL "lumivarta-lote ${VERSAO}\n")
  message(FATAL_ERROR "--version deu \"${saida}\" (${resultado})")
endif()

# A Debian package holds the page compressed.
set(manual ${PREFIXO}/share/man/man1/lumivarta-lote.1)
if(EXISTS ${manual})
  file(READ ${manual} pagina)
else()
  execute_process(COMMAND gzip -dc ${manual}.gz OUTPUT_VARIABLE pagina RESULT_VARIABLE resultado)
  if(resultado)
    message(FATAL_ERROR "a página de manual ${manual} não está instalada, nem comprimida")
  endif()
endif()
if(NOT pagina MATCHES "\\.TH LUMIVARTA\\\\-LOTE 1" OR NOT pagina MATCHES "carregar\\\\-padroes")
  message(FATAL_ERROR "a página de manual instalada não é a de lumivarta-lote: ${manual}")
endif()

set(pasta ${PREFIXO}/trabalho)
file(REMOVE_RECURSE ${pasta})
file(MAKE_DIRECTORY ${pasta})
execute_process(COMMAND ${programa} --separador , --semente 1 criar-rede R1 10
                        carregar-treino ${FIXTURES}/W1.Treino
                        carregar-padroes ${FIXTURES}/Digitos.Padrao treinar salvar-rede R1
                        carregar-rede R1 classificar +1+1+1+1/+1-1-1+1/+1+1+1+1/+1-1-1+1/+1+1+1+1
  WORKING_DIRECTORY ${pasta} OUTPUT_VARIABLE saida ERROR_VARIABLE erros RESULT_VARIABLE resultado)
if(resultado OR NOT saida MATCHES "carregada de R1.Rede: 20-10-4"
   OR NOT saida MATCHES "Decimal: 8  Binário: 1000  Hexa: 08")
  message(FATAL_ERROR "o programa instalado falhou (${resultado}): ${saida}${erros}")
endif()
execute_process(COMMAND ${programa} voar ERROR_VARIABLE erros RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 2 OR NOT erros STREQUAL
   "lumivarta-lote: passo desconhecido: \"voar\".\nExperimente 'lumivarta-lote --help'.\n")
  message(FATAL_ERROR "um passo desconhecido deu ${resultado}: ${erros}")
endif()
if(DEFINED BUILD)
  file(REMOVE_RECURSE ${PREFIXO})
else()
  file(REMOVE_RECURSE ${pasta})
endif()
