#pragma once

#include <cstdint>
#include <string>

#include "plataforma/ArquivoTexto.h"

// A training-parameter file (".Treino"), six lines of one label and one value each, the reals
// in the general format with the separator of the save.
namespace RotulosTreino {
inline constexpr Rotulo Identificacao{"Identificação do Treinamento: "};
inline constexpr Rotulo NumPadroes{"Número de Padrões: "};
inline constexpr Rotulo Momento{"Momento: "};
inline constexpr Rotulo Aprendizado{"Taxa de Aprendizado: "};
inline constexpr Rotulo TaxaErro{"Taxa de Erro: "};
inline constexpr Rotulo NumRodadas{"Número de Rodadas: "};
// Every label above, in the order of the file.
inline constexpr const Rotulo* Todos[] = {
    &Identificacao, &NumPadroes, &Momento, &Aprendizado, &TaxaErro, &NumRodadas,
};
}  // namespace RotulosTreino

// A training-parameter file read and checked whole. A pattern count or a stop rate that the
// parameter lists cannot show is not a fault of the file: the values are given as read.
struct DescricaoTreino {
    std::string Identificacao;     // line 1, the training set's name as written; not used
    int32_t NumPadroes = 0;        // line 2, as read
    double Momento = 0;            // line 3
    double Aprendizado = 0;        // line 4
    double TaxaErro = 0;           // line 5, percent
    int32_t NumRodadas = 0;        // line 6, 0 or more
    std::string TextoMomento;      // line 3 after its label, as written ("0,3")
    std::string TextoAprendizado;  // line 4 after its label, as written ("1")
};
