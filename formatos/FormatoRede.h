#pragma once

#include <cstdint>
#include <string>

#include "plataforma/ArquivoTexto.h"
#include "tipos/TiposRede.h"

// A network file (".Rede"), one line per label, the layers in order from C_ENT to C_SAI:
//   Identificação da Rede: <identification>
//   Número de Camadas Ocultas: <H>
//   for each layer:   Identificação da Camada: <C_ENT, C1 to C4, C_SAI>
//                     Número de Nós: <n[t]>
//   for each node:    Identificação do Nó: <N1 onwards>
//   except on C_SAI:  Número de Nós da Próxima Camada: <n[t+1]>
//                     Pesos resultante da ligação com os Nós da Próxima Camada: (nothing after)
//                     <the n[t+1] weights, each followed by a blank>
namespace RotulosRede {
inline constexpr Rotulo Identificacao{"Identificação da Rede: "};
inline constexpr Rotulo NumCamadasOcultas{"Número de Camadas Ocultas: "};
inline constexpr Rotulo IdentificacaoCamada{"Identificação da Camada: "};
inline constexpr Rotulo NumNos{"Número de Nós: "};
inline constexpr Rotulo IdentificacaoNo{"Identificação do Nó: "};
inline constexpr Rotulo NumNosProxima{"Número de Nós da Próxima Camada: "};
inline constexpr Rotulo Pesos{"Pesos resultante da ligação com os Nós da Próxima Camada: "};
// Every label above, in the order of the file.
inline constexpr const Rotulo* Todos[] = {
    &Identificacao, &NumCamadasOcultas, &IdentificacaoCamada,
    &NumNos,        &IdentificacaoNo,   &NumNosProxima,
    &Pesos,
};
}  // namespace RotulosRede

// A network file read and checked whole: everything a network needs to be rebuilt, before
// anything in the program changes.
struct DescricaoRede {
    std::string Identificacao;      // the network's identification, never empty (UTF-8)
    int32_t NumCamadasOcultas = 0;  // H, 1 to 4
    TNosPorCamada NosPorCamada;     // (H+2): 20, the hidden layers' counts (1 to 20 each), 4
    TPesosRede Pesos;               // (H+1, n[t], n[t+1]) as written, 15 significant digits
};
