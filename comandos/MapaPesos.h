#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/UnitClasseRede.h"
#include "tipos/TiposRede.h"

// The grid the user draws on, 5 rows of 4 cells; input i is the cell in row i / 4, column i % 4.
constexpr int32_t LinhasGrade = 5;
constexpr int32_t ColunasGrade = 4;

// (5, 4): [r][c] is the weight from the input cell in row r and column c to one hidden node.
using GradePesos = std::array<std::array<long double, ColunasGrade>, LinhasGrade>;

// The weights of a connected network laid out as the weights view draws them: a grid of the 20
// input weights of each node of the first hidden layer, then each later matrix.
struct MapaPesos {
    std::string Identificacao;       // the network's
    TNosPorCamada NosPorCamada;      // (H+2)
    PesosMontados Pesos;             // every weight, [t][k][j] as MontaPesos gives them
    std::vector<GradePesos> Grades;  // (n[1]): Grades[j][r][c] = Pesos[0][4r + c][j]
    // (H+1): the largest magnitude of matrix t, the one scale of the grids (t = 0) or of that
    // matrix's diagram; 0 for a matrix of zeros.
    std::vector<long double> Escalas;
    // (H+1, n[t+1]): the largest magnitude among the weights into node j of layer t+1, the scale
    // of its grid (t = 0) or of its row of matrix t's diagram when each node has its own.
    std::vector<std::vector<long double>> EscalasNos;
};

// The weights of `rede`, which must be connected; throws ErroPrecondicao otherwise.
MapaPesos MapeiaPesos(const Rede& rede);
// The weights `pesos` of the network named `identificacao`, as MontaPesos gives them (a run's
// copy of them too); throws ErroPrecondicao unless they are of 20 inputs and 4 outputs.
MapaPesos MapeiaPesos(std::string identificacao, PesosMontados pesos);

// |valor| / escala, from 0 to 1: how strongly a weight is drawn on its matrix's scale.
long double Intensidade(long double valor, long double escala);

// The name of node `k` of layer `t` as the view labels it: "Entrada 7 (linha 2, coluna 3)" for an
// input cell (counted from 1), "C1 N3" for a hidden node, "Nó 1 (bit 3)" for an output node.
std::string NomeDoNo(const MapaPesos& mapa, int32_t t, int32_t k);

// The hint of the weight [t][k][j]: its source, its target and its value with 15 significant
// digits, on three lines.
std::string DicaDoPeso(const MapaPesos& mapa, int32_t t, int32_t k, int32_t j, char separador);

// The node counts as "20-10-4".
std::string TextoNosPorCamada(const TNosPorCamada& nos);

// A scale's value for a legend, rounded to 3 significant digits: "5,83", "0,000125".
std::string TextoEscala(long double valor, char separador);
