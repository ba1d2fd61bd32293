#pragma once

#include "formatos/FormatoRede.h"
#include "plataforma/ArquivoTexto.h"

// Reads and checks a network file from the first line of `arquivo` (ArquivoEntrada::Abre for a file
// on disk). Throws ErroArquivo naming the file and, for a fault in its contents, the line and what
// was expected there.
DescricaoRede LeRede(ArquivoEntrada arquivo);
