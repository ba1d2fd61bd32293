#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "learning/ObservadorTreinamento.h"
#include "tipos/TiposRede.h"

// Training in IEEE double precision, the opt-in alternative to the exact 80-bit trainer
// (Treinamento::Treina) for sweeps over many seeds: the answer fast, and then the exact run of
// the setting chosen. It promises:
// - the algorithm of TreinaLiteral (learning/TreinoLiteral.h) step for step, in the same order
//   of operations, every value a double;
// - the same bits on every x86-64 processor and every path: IEEE additions, multiplications
//   and divisions, rounded to nearest with gradual underflow (a call sets the default
//   floating-point environment and gives the caller's back at its end), never fused into
//   multiply-adds (its files are built with -ffp-contract=off), and e^x our own
//   (learning/ExponencialDupla.h), not the C library's;
// - the runs of a call side by side in the vector lanes, one run per lane, in the widest path
//   the processor has or the one LUMIVARTA_SIMD forces: a run gives the same bits in any lane
//   of any path as alone;
// - each run ends on its own, as Treinamento::Treina ends: on the error rate from its second
//   round on, after its rounds, or, when interrupted, after the round under way.
// The results are close to the exact trainer's, not equal, and as close as the run is stable:
// after 2000 rounds of the benchmark's W1 (20-10-4) the largest weight difference was 5E-14; over
// 1000 seeds of W1 on the digits, 591 runs stayed within 1E-9 and 930 within 0.1, one read a
// pattern otherwise, and the runs furthest apart are sensitive ones, where an exact run with one
// weight changed by 1E-16 also ends elsewhere.
//
// Saturation and divergence: e^x overflows in double at x = 709.78 where the 80-bit one goes on
// to 11356, so a node is saturated sooner: its output is exactly 0 for net <= -354.9 and exactly
// 1 for net >= 18.37, where 1 + e^x rounds to 1 (in 80 bits from net = 22.18), and the run goes
// on, as a saturated exact run goes on. A double also overflows at 1.8E308 where an 80-bit real
// goes on to 1.2E4932: weights that grow without bound (a momentum of 1 or more, a huge learning
// rate) become infinite sooner; where infinities meet (inf - inf, 0 · inf) the values become NaN,
// and from then on every round's mean error is not a number: the run has diverged, as the sweep
// counts an exact run whose mean error is not a number. It still makes all its rounds, and a
// network whose weights are not all finite cannot be saved. Every NaN a run makes is the
// processor's default NaN, so diverged weights, too, have the same bits on every path.

// The instruction sets the double trainer has a kernel for, narrowest first; their lanes hold 1,
// 2, 4 and 8 doubles.
enum class CaminhoSimd : int32_t { Escalar, Sse2, Avx2, Avx512 };

int32_t LarguraDoCaminho(CaminhoSimd caminho);
// The name LUMIVARTA_SIMD gives the path: "escalar", "sse2", "avx2", "avx512".
const char* NomeDoCaminho(CaminhoSimd caminho);
// The widest path this build, this processor and its system run; the plain one anywhere.
CaminhoSimd CaminhoMaisLargo();
// Every path up to CaminhoMaisLargo(), narrowest first: those a run may take here.
std::vector<CaminhoSimd> CaminhosDisponiveis();
// The path a value of LUMIVARTA_SIMD asks for where the widest path is `maisLargo`: that path,
// or `maisLargo` for no value (null or empty). Throws ErroPrecondicao, with a message naming the
// choices, for an unknown name or a path wider than `maisLargo`.
CaminhoSimd EscolheCaminho(const char* pedido, CaminhoSimd maisLargo);
// EscolheCaminho for the environment's LUMIVARTA_SIMD on this processor: the path double runs
// take. Called once before a command's first run, it refuses a bad value before any work.
CaminhoSimd CaminhoDoAmbiente();

struct ParametrosDuplo {
    double Momento = 0, Aprendizado = 0;  // as in Treinamento
    double TaxaErro = 0;                  // stop error rate in percent; 0 never stops early
    int32_t NumRodadas = 0;               // rounds of every run
};

// One run of a call: what it starts from and who hears it; once it has run, how it ended.
struct ExecucaoDupla {
    // (L-1, n[t], n[t+1]) the initial weights, rounded to the nearest double (those the model
    // draws, k / 2^32, are doubles already); once run, the final weights, exactly. A call of no
    // rounds leaves them as they were.
    TPesosRede Pesos;
    ObservadorTreinamento* Observador = nullptr;  // hears the run's start and every round
    ProgressoTreinamento Fim;  // once run, its last report: rounds, stop, mean error
    bool Executada = false;    // whether it ran: one that was still waiting when stopped did not
};

// Trains every run of `execucoes`, all with the node counts `nos`, the parameters and the patterns
// `entradas` (pattern p's targets being p in four bits, most significant first), each from its
// own initial weights, in the lanes of `caminho`, or of the narrowest path that holds them all
// when there are fewer runs than lanes. A lane whose run ends takes the next run waiting; a lane
// without one trains a copy of a run whose results are not kept. Once `interrupcao` is asked,
// every run under way ends after its round, as in Treinamento::Treina, and none waiting starts;
// once `semNovas` is asked, none waiting starts and those under way go on. Throws ErroPrecondicao,
// before anything runs, for no patterns, weights of other shapes than `nos`, or a path this
// processor lacks. An observer that throws ends the call; the runs finished before keep their
// results.
void TreinaDuplo(const TNosPorCamada& nos, std::vector<ExecucaoDupla>& execucoes,
                 const std::vector<TEntrada>& entradas, const ParametrosDuplo& parametros,
                 CaminhoSimd caminho, const PedidoInterrupcao* interrupcao = nullptr,
                 const PedidoInterrupcao* semNovas = nullptr);

// e^x as the activation of every path computes it (learning/ExponencialDupla.h).
double ExponencialDupla(double x);
// e^x[i] into y[i] with the lanes of `caminho`, as its kernel computes it. Throws
// ErroPrecondicao for a path this processor lacks or spans of different sizes.
void CalculaExponencialDupla(CaminhoSimd caminho, std::span<const double> x, std::span<double> y);
