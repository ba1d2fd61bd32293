#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/UnitClasseRede.h"

// How one stored pattern and its variants were read.
struct ResultadoPadrao {
    int32_t Indice = 0;           // the slot, so the digit the pattern stands for
    int32_t Lido = 0;             // the digit the network reads in the pattern itself
    std::string Hexa;             // Lido as the result box shows it: "0A"
    bool Certo = false;           // Lido == Indice
    int64_t Variantes = 0;        // variants with K cells flipped: 20 choose K
    int64_t VariantesCertas = 0;  // variants read as Indice
};

// A test of a network against its stored patterns with K cells flipped.
struct ResultadoTeste {
    int32_t K = 0;                         // cells flipped in every variant
    std::vector<ResultadoPadrao> Padroes;  // (NumPadroes) in slot order
    int32_t PadroesCertos = 0;             // patterns read right as they are
    int64_t Variantes = 0;                 // variants over all patterns
    int64_t VariantesCertas = 0;           // variants read right

    // The share of right answers: over the variants, or over the patterns themselves when K is 0.
    long double TaxaAcerto() const;
};

// Classifies every stored pattern of `rede` and every variant of it with exactly `k` of its 20
// cells flipped (marked and blank swapped), with the network's current weights. Changes nothing in
// the network, its last classification included. The network must be connected and every slot
// associated (RecusaTreinar says when not).
ResultadoTeste TestaPadroes(const Rede& rede, int32_t k);
