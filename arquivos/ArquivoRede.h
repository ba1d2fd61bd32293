#pragma once

#include <string>
#include <string_view>

#include "formatos/FormatoRede.h"

// Reads and checks the network file `nomeArquivo`. Throws ErroArquivo naming the file and, for a
// fault in its contents, the line and what was expected there.
DescricaoRede LeArquivoRede(const std::string& nomeArquivo);

// The same check over bytes already in memory, reported as the file `nomeArquivo`.
DescricaoRede LeConteudoRede(std::string_view conteudo, const std::string& nomeArquivo);
