#pragma once

#include "formatos/FormatoTeste.h"
#include "plataforma/ArquivoTexto.h"

// Reads and checks a test-set file from the first line of `arquivo` (ArquivoEntrada::Abre for a
// file on disk): the count no more than MaximoDesenhosTeste, every drawing a digit 0 to F and five
// lines of exactly four values +1 or -1, nothing but blank lines after the last. Throws ErroArquivo
// naming the file and, for a fault in its contents, the line and what was expected there.
DescricaoTeste LeTeste(ArquivoEntrada arquivo);
