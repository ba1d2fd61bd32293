#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tipos/TiposRede.h"

// A network file (".Rede") read and checked whole: everything a network needs to be rebuilt,
// before anything in the program changes.
struct DescricaoRede {
    std::string Identificacao;      // the network's identification, never empty (UTF-8)
    int32_t NumCamadasOcultas = 0;  // H, 1 to 4
    TNosPorCamada NosPorCamada;     // (H+2): 20, the hidden layers' counts (1 to 20 each), 4
    TPesosRede Pesos;               // (H+1, n[t], n[t+1]) as written, 15 significant digits
};

// Reads and checks the network file `nomeArquivo`. Throws ErroArquivo naming the file and, for a
// fault in its contents, the line and what was expected there.
DescricaoRede LeArquivoRede(const std::string& nomeArquivo);

// The same check over bytes already in memory, reported as the file `nomeArquivo`.
DescricaoRede LeConteudoRede(std::string_view conteudo, const std::string& nomeArquivo);
