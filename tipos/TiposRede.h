#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

// Every real of the model and the algorithms is an 80-bit extended real.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended real (64-bit mantissa)");

// Nodes of the input layer (one per cell of the 4 x 5 grid) and of the output layer (one per bit
// of a hexadecimal digit).
constexpr int32_t NosEntrada = 20;
constexpr int32_t NosSaida = 4;

// A network has 1 to MaximoCamadasOcultas hidden layers of 1 to MaximoNosOcultos nodes each.
constexpr int32_t MaximoCamadasOcultas = 4;
constexpr int32_t MaximoNosOcultos = 20;

using TArrayDouble = std::vector<long double>;
using TMatrizDouble = std::vector<TArrayDouble>;

// (H+1, n[t], n[t+1]): element [t][k][j] is the weight from node k of layer t to node j of layer
// t+1; layer 0 is the input layer, 1 to H the hidden layers, H+1 the output layer.
using TPesosRede = std::vector<TMatrizDouble>;

// (H+2): the node count of every layer, 20 first, then the hidden layers in order, 4 last.
using TNosPorCamada = std::vector<int32_t>;

// One drawn character: element i is the cell in row i / 4 and column i % 4 of the grid, rows from
// the top, +1 for a marked cell, -1 for a blank one; all 0 for a slot never associated.
using TEntrada = std::array<int32_t, NosEntrada>;

// The weights of a network copied out for the algorithms, with their shapes.
struct PesosMontados {
    int32_t NumCamadas = 0;      // H+2
    TNosPorCamada NosPorCamada;  // (H+2)
    TPesosRede Pesos;            // (H+1, n[t], n[t+1])
};
