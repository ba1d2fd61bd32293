#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "learning/RuidoTreino.h"
#include "tipos/TiposRede.h"

// The training run of Treinamento::Treina with its work fused for speed, the algorithm that
// TreinaLiteral (learning/TreinoLiteral.h) describes step by step. It promises the same weights
// and the same mean error of every round as TreinaLiteral with expl, to the last bit: it reads the
// x87 control word once, and uses ExponencialExata only where that gives expl's bits and holds the
// weights as exact pairs of doubles only while every value splits exactly. The tests check this
// and the trainer benchmark measures the two side by side.

// The parameters of one run, as Treinamento holds them.
struct ParametrosExecucao {
    double Momento = 0, Aprendizado = 0;  // momentum and learning rate
    double TaxaErro = 0;                  // stop error rate in percent; 0 never stops early
    int32_t NumRodadas = 0;               // rounds asked for
};

// Trains `pesos`, (nos.size() - 1, nos[t], nos[t+1]), in place on `entradas` with the targets
// `alvos` (pattern p's four output bits, most significant first), one round after another: every
// pattern in order, then the round's mean error and the stop test from the second round on.
// Reports the start and every round to `observador`, and hands it the weights of every round it
// asks for (QuerPesos), which changes no bit of the run; an observer that received them may end the
// run after that round (QuerEncerrar). When `interrupcao` is given and asked, the run ends after
// the round under way, its weights those of that round, as after a stop by the error rate. With
// `ruido` on, every presentation shows its pattern with the cells SorteioRuido flips, as
// TreinaLiteral does with the same noise; off, the inputs are the patterns' as they are. The flags
// of SinalizacoesDosPares (learning/ParDeDoubles.h) are left as the caller had them. Nothing is
// checked: Treinamento::Treina gives at least one pattern, as many targets as patterns, and shapes
// that agree.
void ExecutaTreino(const TNosPorCamada& nos, TPesosRede& pesos,
                   const std::vector<TEntrada>& entradas,
                   const std::vector<std::array<long double, NosSaida>>& alvos,
                   const ParametrosExecucao& parametros, ObservadorTreinamento& observador,
                   const PedidoInterrupcao* interrupcao, const RuidoTreino& ruido = {});
