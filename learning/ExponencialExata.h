#pragma once

// e^x in 80-bit extended precision with the very bits of the C library's expl, at about half its
// cost, for the activation 1 / (1 + e^(-2 net)) that training computes once per node and pattern:
// with it a run stays bit-identical to the same run computed with expl.

// Whether ExponencialExata returns the bits of expl under the present x87 control word: true when
// it rounds to nearest, keeps 64-bit mantissas and traps no exception (the default), or on a
// machine where ExponencialExata is expl itself. Reads one register, so once per training run.
bool ExponencialExataDisponivel();

// e^x for every x, NaN and infinities included, bit for bit as expl, provided
// ExponencialExataDisponivel() holds. Sets no errno and may raise other x87 flags than expl.
long double ExponencialExata(long double x);

using FuncaoExponencial = long double (*)(long double);

// The C library's expl itself, the reference ExponencialExata is held to.
long double ExponencialDaBiblioteca(long double x);

// The exponential a training run should use: ExponencialExata where it is exact, expl otherwise.
FuncaoExponencial EscolheExponencial();
