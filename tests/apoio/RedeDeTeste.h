#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/UnitClasseRede.h"

// A connected network "teste" with hidden layers of the given node counts, built in the order the
// topology panel uses, its weights drawn from a source seeded with `semente`.
inline Rede CriaRedeDeTeste(const std::vector<int32_t>& ocultas, uint32_t semente) {
    Rede rede("teste", std::make_shared<FonteAleatoria>(semente));
    rede.DefineNumCamadasOcultas("teste", static_cast<int32_t>(ocultas.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(ocultas.size()); ++i) {
        rede.CriaCamadaOculta("C" + std::to_string(i + 1), i);
        rede.DefineNosCamadaOculta(ocultas[i], i);
    }
    rede.Conecta();
    return rede;
}
