#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/UnitClasseRede.h"

// A connected network with hidden layers "C1" onwards of the given node counts, built as the
// topology panel builds it, its weights drawn from a source seeded with `semente`.
Rede CriaRedeDeTeste(const std::vector<int32_t>& ocultas, uint32_t semente,
                     const std::string& identificacao = "teste");

// The digit `rede` reads in `entrada`, as "Classificar" shows it in the decimal box.
int32_t LeDecimal(Rede& rede, const TEntrada& entrada);
