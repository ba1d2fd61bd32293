#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plataforma/ArquivoTexto.h"
#include "tipos/TiposRede.h"

// A test-set file (".Teste"): two header lines, then six lines for each drawing:
//   Identificação do Conjunto de Teste: <the set's name>
//   Número de Desenhos: <count, 0 to MaximoDesenhosTeste>
//   for each drawing:  Dígito: <the digit drawn, one hexadecimal digit 0 to F>
//                      <five lines of four values "+1" (marked) or "-1" (blank), the grid's rows>
namespace RotulosTeste {
inline constexpr Rotulo Identificacao{"Identificação do Conjunto de Teste: "};
inline constexpr Rotulo NumDesenhos{"Número de Desenhos: "};
inline constexpr Rotulo Digito{"Dígito: "};
// Every label above, in the order of the file.
inline constexpr const Rotulo* Todos[] = {&Identificacao, &NumDesenhos, &Digito};
}  // namespace RotulosTeste

// The most drawings a test set holds: every variant of the 16 digits with up to 4 cells flipped
// (16 · 4845 with 4) fits, and a file claiming more is refused before it is read.
constexpr int32_t MaximoDesenhosTeste = 100000;

// One labelled drawing of a test set.
struct DesenhoTeste {
    int32_t Digito = 0;  // the digit it stands for, 0 to 15
    TEntrada Entrada{};  // its cells in grid order, +1 or -1 each

    bool operator==(const DesenhoTeste&) const = default;
};

// A test-set file read and checked whole.
struct DescricaoTeste {
    std::string Identificacao;           // header line 1, the set's name (UTF-8)
    std::vector<DesenhoTeste> Desenhos;  // (header line 2's count) in file order
};
