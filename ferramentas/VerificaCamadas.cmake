# cmake -DRAIZ=<source folder> -P VerificaCamadas.cmake
# Refuses every #include that goes against the layer order, naming the file, the line and the rule;
# every build runs it before compiling. Headers are named from the source root
# ("model/UnitClasseRede.h") or, in the same folder, by their bare name, always in quotes. An
# #include <...> whose path begins with one of the folders below is refused too: by the layer rule
# when it goes against the order, else for its brackets. The compiler would not find it either (the
# source root is searched for quoted names only, plataforma/CMakeLists.txt), but says less.

cmake_minimum_required(VERSION 3.25)

# The folders, lowest first: each may use its own folder and those of the lines before it; the
# folders of one line may not use each other, but where a line stacks folders with ">", each of
# them also stands on those to its left. apoio/ is the support of tests, benchmarks and fuzz
# targets, beside the two programs; the sweep stands on the command line's step sequence, and the
# window on neither.
set(niveis
  "plataforma"
  "tipos"
  "formatos"
  "learning"
  "model"
  "arquivos"
  "comandos"
  "lote>varredura,ui,apoio"
  "tests,bench,fuzz")

# Includes allowed against the order, as "file>header"; none today. An exception that no include
# uses any more is refused too, so none outlives its reason.
set(excecoes)

set(pastas "")
foreach(nivel IN LISTS niveis)
  string(REPLACE "," ";" pilhas "${nivel}")
  set(doNivel "")
  foreach(pilha IN LISTS pilhas)
    string(REPLACE ">" ";" pilha "${pilha}")
    set(abaixo "${pastas}")
    foreach(pasta IN LISTS pilha)
      set(abaixo_${pasta} "${abaixo}")
      list(APPEND abaixo ${pasta})
    endforeach()
    list(APPEND doNivel ${pilha})
  endforeach()
  list(APPEND pastas ${doNivel})
endforeach()

set(recusas "")
set(usadas "")
foreach(pasta IN LISTS pastas)
  list(TRANSFORM abaixo_${pasta} APPEND "/" OUTPUT_VARIABLE permitidas)
  list(APPEND permitidas "${pasta}/ (a própria)")
  list(JOIN permitidas ", " regra)
  file(GLOB_RECURSE arquivos RELATIVE ${RAIZ} ${RAIZ}/${pasta}/*.h ${RAIZ}/${pasta}/*.cpp)
  # The test fixtures are data: their includes are the faults the check is tested on.
  list(FILTER arquivos EXCLUDE REGEX "^tests/fixtures/")
  foreach(arquivo IN LISTS arquivos)
    get_filename_component(dir ${arquivo} DIRECTORY)
    # One list element per line, once the characters that CMake reads as list syntax are gone.
    file(READ ${RAIZ}/${arquivo} conteudo)
    string(REGEX REPLACE "[];[\\]" " " conteudo "${conteudo}")
    string(REPLACE "\n" ";" linhas "${conteudo}")
    set(numero 0)
    foreach(linha IN LISTS linhas)
      math(EXPR numero "${numero} + 1")
      if(linha MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(incluido ${CMAKE_MATCH_1})
        set(escrito "\"${incluido}\"")
      elseif(linha MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        # A system or Qt header (<vector>, <QWidget>) names none of our folders.
        set(incluido ${CMAKE_MATCH_1})
        set(escrito "<${incluido}>")
        if(NOT incluido MATCHES "^([^/]+)/" OR NOT CMAKE_MATCH_1 IN_LIST pastas)
          continue()
        endif()
      else()
        continue()
      endif()
      if(NOT incluido MATCHES "/" OR incluido MATCHES "^\\.\\.?/")
        get_filename_component(caminho ${RAIZ}/${dir}/${incluido} ABSOLUTE)
        file(RELATIVE_PATH incluido ${RAIZ} ${caminho})
      endif()
      string(REGEX REPLACE "/.*" "" usada ${incluido})
      if(usada STREQUAL pasta OR usada IN_LIST abaixo_${pasta})
        if(escrito MATCHES "^<")
          list(APPEND recusas
            "${arquivo}:${numero}: #include ${escrito}: os cabeçalhos do projeto vão entre aspas")
        endif()
        continue()
      endif()
      if("${arquivo}>${incluido}" IN_LIST excecoes)
        list(APPEND usadas "${arquivo}>${incluido}")
        continue()
      endif()
      list(APPEND recusas
        "${arquivo}:${numero}: #include ${escrito}: ${pasta}/ usa só ${regra}")
    endforeach()
  endforeach()
endforeach()

foreach(excecao IN LISTS excecoes)
  if(NOT excecao IN_LIST usadas)
    list(APPEND recusas
      "ferramentas/VerificaCamadas.cmake: a exceção \"${excecao}\" não serve mais: apague-a")
  endif()
endforeach()

if(recusas)
  foreach(recusa IN LISTS recusas)
    message(NOTICE "${recusa}")
  endforeach()
  list(LENGTH recusas quantas)
  message(FATAL_ERROR "${quantas} recusa(s) da ordem das camadas, que está com as exceções em "
                      "ferramentas/VerificaCamadas.cmake")
endif()
