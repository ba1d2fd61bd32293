#pragma once

#include <cstdint>
#include <vector>

#include "tipos/TiposRede.h"

// The training run written as plainly as the algorithm reads: nested loops over the TPesosRede,
// for each node j the sum over k, every step in the order written. The reference that the
// trainer must match to the last bit and outrun.
struct ParametrosLiteral {
    double Momento = 0, Aprendizado = 0, TaxaErro = 0;
    int32_t NumRodadas = 0;
};

// Trains `pesos` on `entradas` (pattern p's target is p in four bits); returns the mean error of
// every round run.
std::vector<long double> TreinaLiteral(const TNosPorCamada& n, TPesosRede& pesos,
                                       const std::vector<TEntrada>& entradas,
                                       const ParametrosLiteral& parametros);
