#pragma once

#include <string>
#include <vector>

#include "model/UnitClasseRede.h"

// A fixed training workload: topology, parameters, sixteen distinct ±1 patterns whose targets are
// their slot index in four bits, and initial weights in [0, 1) from a fixed seed.
struct Carga {
    std::string Nome;
    std::vector<int32_t> Ocultas;
    double Momento, Aprendizado;
    int32_t NumRodadas;
};

const Carga& CargaW1();  // 20-10-4, momentum 0.9, learning rate 0.1, 2000 rounds
const Carga& CargaW2();  // 20-20-20-20-20-4, momentum 0.5, learning rate 0.3, 500 rounds

// The sixteen patterns, the same on every call.
const std::vector<TEntrada>& PadroesDaCarga();

// A connected network with the workload's topology, initial weights and training set, set to run
// every round (no early stop).
Rede RedeDaCarga(const Carga& carga);
