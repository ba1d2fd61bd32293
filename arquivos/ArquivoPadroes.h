#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tipos/TiposRede.h"

// A pattern file (".Padrao") read and checked whole: every pattern the header announces, each
// with exactly 20 values.
struct DescricaoPadroes {
    std::string Identificacao;       // header line 1, the training set's name as written; not used
    std::string TextoNumPadroes;     // header line 2 after its label, as written
    int32_t NumPadroes = 0;          // the count of header line 2, 0 or more
    std::vector<TEntrada> Entradas;  // (NumPadroes) the patterns in file order, slot i first
};

// Reads and checks the pattern file `nomeArquivo`. Throws ErroArquivo naming the file and, for a
// fault in its contents, the line and what was expected there.
DescricaoPadroes LeArquivoPadroes(const std::string& nomeArquivo);

// The same check over bytes already in memory, reported as the file `nomeArquivo`.
DescricaoPadroes LeConteudoPadroes(std::string_view conteudo, const std::string& nomeArquivo);
