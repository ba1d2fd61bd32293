#pragma once

#include "formatos/FormatoPadroes.h"
#include "plataforma/ArquivoTexto.h"

// Reads and checks a pattern file from the first line of `arquivo` (ArquivoEntrada::Abre for a file
// on disk). Throws ErroArquivo naming the file and, for a fault in its contents, the line and what
// was expected there.
DescricaoPadroes LePadroes(ArquivoEntrada arquivo);
