#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formatos/FormatoTreino.h"
#include "plataforma/ArquivoTexto.h"
#include "tipos/TiposRede.h"

// A pattern file (".Padrao"): two header lines, then eight lines for each pattern:
//   Identificação do Treinamento: <the training set's name>
//   Número de padrões: <count>
//   for each pattern:  Identificação do Padrão: <name>
//                      Entrada: (nothing after)
//                      <five lines of four values, each two characters: "+1", "-1">
//                      Saída: <the slot in two hexadecimal digits>
namespace RotulosPadroes {
// The same first line as the parameter file's.
inline constexpr const Rotulo& Identificacao = RotulosTreino::Identificacao;
// With a lower-case "padrões", unlike the parameter file.
inline constexpr Rotulo NumPadroes{"Número de padrões: "};
inline constexpr Rotulo IdentificacaoPadrao{"Identificação do Padrão: "};
inline constexpr Rotulo Entrada{"Entrada: "};
inline constexpr Rotulo Saida{"Saída: "};
// Every label above, in the order of the file.
inline constexpr const Rotulo* Todos[] = {
    &Identificacao, &NumPadroes, &IdentificacaoPadrao, &Entrada, &Saida,
};
}  // namespace RotulosPadroes

// A pattern file read and checked whole: every pattern the header announces, each with exactly
// 20 values.
struct DescricaoPadroes {
    std::string Identificacao;       // header line 1, the training set's name as written; not used
    std::string TextoNumPadroes;     // header line 2 after its label, as written
    int32_t NumPadroes = 0;          // the count of header line 2, 0 or more
    std::vector<TEntrada> Entradas;  // (NumPadroes) the patterns in file order, slot i first
};
