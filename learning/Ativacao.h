#pragma once

#include "learning/ExponencialExata.h"

// The activation of every node past the input layer, a logistic function of twice the node's sum:
// 1 / (1 + e^(-2 net)), with `exponencial` for e^x, the one EscolheExponencial() gives at the start
// of the work. The trainer, the classifier and the plain transcription all call this one
// definition, so a trained network classifies with exactly the function it was trained on, to the
// last bit.
inline long double Ativacao(long double net, FuncaoExponencial exponencial) {
    return 1.0L / (1.0L + exponencial(-2.0L * net));
}

// The derivative the deltas take at a node whose output is `saida`: o (1 - o), half the true
// derivative 2 o (1 - o) of Ativacao, on purpose. The trainer and the plain transcription both
// call it, so another activation is this pair of functions.
inline long double DerivadaAtivacao(long double saida) { return saida * (1 - saida); }
