#pragma once

#include <cstdint>
#include <vector>

#include "learning/ExponencialExata.h"
#include "learning/RuidoTreino.h"
#include "tipos/TiposRede.h"

// The training run written as plainly as the algorithm reads, the executable description of what
// Treinamento::Treina computes. It promises:
// - the algorithm to the letter: for each pattern in slot order the forward pass, the output
//   deltas, the hidden deltas from the last hidden layer back, the update with momentum of every
//   weight, each a nested loop over the TPesosRede in that order, every sum formed from index 0
//   upward starting at 0, and after each round the mean error and the stop test;
// - 80-bit arithmetic throughout, with the trainer's Ativacao and DerivadaAtivacao (the
//   classifier's Ativacao too) and, by default, their exponential;
// - the index letters of TPesosRede: t the matrix from layer t to layer t+1, k a node of layer t,
//   j a node of layer t+1;
// - with noise (opt-in), each presentation's pattern with its cells flipped by SorteioRuido first,
//   presentation by presentation;
// - nothing fused, reordered or kept between patterns beyond what the algorithm keeps: it is slow
//   on purpose, so that it can be read against the algorithm line by line.
// The trainer orders its work for speed and must still equal it bit for bit, in every weight and
// every round's mean error; the tests check this and the trainer benchmark measures against it.
struct ParametrosLiteral {
    double Momento = 0, Aprendizado = 0, TaxaErro = 0;  // as in Treinamento
    int32_t NumRodadas = 0;                             // rounds asked for
    FuncaoExponencial Exponencial = nullptr;  // e^x of the activation; none: EscolheExponencial()
};

// Trains `pesos`, (n.size() - 1, n[t], n[t+1]), in place on `entradas`, pattern p's targets being
// p in four bits, most significant first; returns the mean error of every round run. With `ruido`
// on, every presentation shows its pattern with the cells SorteioRuido flips. The shapes are not
// checked.
std::vector<long double> TreinaLiteral(const TNosPorCamada& n, TPesosRede& pesos,
                                       const std::vector<TEntrada>& entradas,
                                       const ParametrosLiteral& parametros,
                                       const RuidoTreino& ruido = {});
