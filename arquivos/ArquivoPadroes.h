#pragma once

#include <string>
#include <string_view>

#include "formatos/FormatoPadroes.h"

// Reads and checks the pattern file `nomeArquivo`. Throws ErroArquivo naming the file and, for a
// fault in its contents, the line and what was expected there.
DescricaoPadroes LeArquivoPadroes(const std::string& nomeArquivo);

// The same check over bytes already in memory, reported as the file `nomeArquivo`.
DescricaoPadroes LeConteudoPadroes(std::string_view conteudo, const std::string& nomeArquivo);
