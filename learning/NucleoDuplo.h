#pragma once

#include <cstdint>

#include "learning/ExponencialDupla.h"
#include "tipos/TiposRede.h"

// The kernels of the double-precision trainer (learning/TreinoDuplo.h): one round of training
// for a group of runs side by side in the lanes, written once (Faixas below) and built once per
// instruction set, each in its own file (NucleoDuplo*.cpp, built with -ffp-contract=off, the
// vector ones also for their instruction set). TreinoDuplo.cpp owns the arrays, chooses the
// kernel and does all the bookkeeping of the runs between rounds.

// The arrays of one group of lanes. Every real array is lane-minor: element i of lane l is at
// [i * Largura + l], so that one vector holds element i of every lane.
struct EstadoFaixas {
    int32_t L = 0;                                    // layers, 3 to 6
    int32_t n[MaximoCamadasOcultas + 2] = {};         // (L) node counts
    double* Pesos[MaximoCamadasOcultas + 1] = {};     // (L-1) matrix t: (n[t], n[t+1]) [k][j]
    double* Mudancas[MaximoCamadasOcultas + 1] = {};  // (L-1) previous changes, the same shape
    // Two sets of (L, n[t]) layer values, layer 0 the inputs repeated in every lane: set Atual
    // holds the pattern presented, the other the next pattern's forward pass as it is made.
    double* Saidas[2][MaximoCamadasOcultas + 2] = {};
    double* Deltas[MaximoCamadasOcultas + 2] = {};  // (L, n[t]) deltas; layer 0 unused
    int32_t Atual = 0;                              // 0 or 1
    const double* Entradas = nullptr;               // (NumPadroes, NosEntrada) shared by every lane
    const double* Alvos = nullptr;  // (NumPadroes, NosSaida) pattern p's bits, 0 or 1
    int32_t NumPadroes = 0;
    double Momento = 0, Aprendizado = 0;
    double* Soma = nullptr;  // (1) each lane's sum of ½ Σ (alvo - o)² over the last round
};

// A kernel built for one instruction set.
struct NucleoFaixas {
    int32_t Largura;                     // lanes: 1, 2, 4 or 8
    void (*PassoDireto)(EstadoFaixas&);  // the forward pass of pattern 0 into set Atual
    void (*Rodada)(EstadoFaixas&);       // one round, every pattern in slot order
    void (*Exponencial)(const double* x, double* y, int64_t quantos);  // y[i] = e^x[i]
};

// The kernels; nullptr for one this build does not have (the vector ones outside x86-64).
const NucleoFaixas* NucleoEscalar();
const NucleoFaixas* NucleoSse2();
const NucleoFaixas* NucleoAvx2();
const NucleoFaixas* NucleoAvx512();

namespace {

// The algorithm of TreinaLiteral (learning/TreinoLiteral.h), every value a double, on the lanes
// of F, with the work fused as in the exact trainer: the update of matrix t also forms the next
// pattern's forward pass of layer t+1 from the weights it has just changed, so each weight is
// loaded and stored once per pattern in the update and loaded once more for the hidden deltas.
// Every operation and every sum's order is the transcription's, in every lane.
//
// Where each step of one pattern p happens:
// 1. forward pass: PassoDireto for pattern 0 of a group's first round (and after a lane takes a
//    new run); for every later pattern, Atualiza while presenting pattern p - 1;
// 2. output deltas and ½ Σ (alvo - o)²: DeltasDeSaida;
// 3. hidden deltas, last hidden layer first: DeltasOcultos;
// 4. update with momentum, matrix 0 first: Atualiza, which also forms step 1 for pattern p + 1;
// 5. the round's sum of errors here; the mean and the stop tests in TreinoDuplo.cpp.
template <typename F>
struct Faixas {
    using Real = typename F::Real;
    static constexpr int32_t V = F::Largura;

    static Real Le(const double* base, int32_t i) { return F::Carrega(base + i * V); }
    static void Escreve(double* base, int32_t i, Real valor) { F::Guarda(base + i * V, valor); }

    // Layer 0 of a set of values: pattern `entrada`'s inputs in every lane.
    static void RepeteEntradas(const double* entrada, double* destino) {
        for (int32_t k = 0; k < NosEntrada; ++k) Escreve(destino, k, F::Repete(entrada[k]));
    }

    static void PassoDireto(EstadoFaixas& e) {
        double* const* o = e.Saidas[e.Atual];
        RepeteEntradas(e.Entradas, o[0]);
        for (int32_t t = 0; t + 1 < e.L; ++t) {
            const int32_t nk = e.n[t], nj = e.n[t + 1];
            for (int32_t j = 0; j < nj; ++j) {
                Real net{};
                for (int32_t k = 0; k < nk; ++k)
                    net = net + Le(o[t], k) * Le(e.Pesos[t], k * nj + j);
                AtivaBloco<F, 1>(&net);
                Escreve(o[t + 1], j, net);
            }
        }
    }

    // δ(L-1)[j] = o (1 - o) (alvo - o) for each output node j; returns ½ Σ (alvo - o)².
    static Real DeltasDeSaida(EstadoFaixas& e, const double* o, const double* alvo) {
        double* delta = e.Deltas[e.L - 1];
        Real erro{};
        for (int32_t j = 0; j < NosSaida; ++j) {
            const Real oj = Le(o, j), a = F::Repete(alvo[j]);
            Escreve(delta, j, oj * (1.0 - oj) * (a - oj));
            erro = erro + (a - oj) * (a - oj);
        }
        return erro * 0.5;
    }

    // For the hidden layer t: δ(t)[k] = o (1 - o) · Σ from j = 0 of W(t)[k][j] δ(t+1)[j], with
    // the weights before this pattern's update. Four rows k side by side.
    static void DeltasOcultos(EstadoFaixas& e, int32_t t, const double* o) {
        const int32_t nk = e.n[t], nj = e.n[t + 1];
        const double* w = e.Pesos[t];
        const double* d = e.Deltas[t + 1];
        double* delta = e.Deltas[t];
        int32_t k = 0;
        for (; k + 4 <= nk; k += 4) {
            Real s0{}, s1{}, s2{}, s3{};
            for (int32_t j = 0; j < nj; ++j) {
                const Real dj = Le(d, j);
                s0 = s0 + Le(w, k * nj + j) * dj;
                s1 = s1 + Le(w, (k + 1) * nj + j) * dj;
                s2 = s2 + Le(w, (k + 2) * nj + j) * dj;
                s3 = s3 + Le(w, (k + 3) * nj + j) * dj;
            }
            const Real s[4] = {s0, s1, s2, s3};
            for (int32_t i = 0; i < 4; ++i) {
                const Real ok = Le(o, k + i);
                Escreve(delta, k + i, ok * (1.0 - ok) * s[i]);
            }
        }
        for (; k < nk; ++k) {
            Real s{};
            for (int32_t j = 0; j < nj; ++j) s = s + Le(w, k * nj + j) * Le(d, j);
            const Real ok = Le(o, k);
            Escreve(delta, k, ok * (1.0 - ok) * s);
        }
    }

    // Δw(t)[k][j] = Momento · Δw(t)[k][j] + Aprendizado · δ(t+1)[j] · x(k); W += Δw; and with
    // each changed weight the next pattern's net(t+1)[j] = Σ from k = 0 of y(k) · W(t)[k][j],
    // x and y being layer t's values for this pattern and the next; then o(t+1)[j] of the next
    // pattern into `proxima`. B nodes j side by side, then the activations back to back.
    template <int32_t B>
    static int32_t AtualizaBloco(EstadoFaixas& e, int32_t t, int32_t j, const Real* taxaDelta,
                                 const double* x, const double* y, Real* net) {
        const int32_t nk = e.n[t], nj = e.n[t + 1];
        double* w = e.Pesos[t];
        double* dw = e.Mudancas[t];
        const Real momento = F::Repete(e.Momento);
        for (; j + B <= nj; j += B) {
            Real s[B] = {};
            for (int32_t k = 0; k < nk; ++k) {
                const Real xk = Le(x, k), yk = Le(y, k);
                // Unrolled, so that the sums stay in registers.
#pragma GCC unroll 8
                for (int32_t b = 0; b < B; ++b) {
                    const int32_t i = k * nj + j + b;
                    const Real mudanca = momento * Le(dw, i) + taxaDelta[j + b] * xk;
                    const Real peso = Le(w, i) + mudanca;
                    Escreve(dw, i, mudanca);
                    Escreve(w, i, peso);
                    s[b] = s[b] + yk * peso;
                }
            }
            for (int32_t b = 0; b < B; ++b) net[j + b] = s[b];
        }
        return j;
    }

    static void Atualiza(EstadoFaixas& e, int32_t t, const double* x, const double* y,
                         double* proxima) {
        const int32_t nj = e.n[t + 1];
        Real taxaDelta[MaximoNosOcultos], net[MaximoNosOcultos];
        for (int32_t j = 0; j < nj; ++j) taxaDelta[j] = e.Aprendizado * Le(e.Deltas[t + 1], j);
        int32_t j = AtualizaBloco<4>(e, t, 0, taxaDelta, x, y, net);
        AtualizaBloco<1>(e, t, j, taxaDelta, x, y, net);
        for (j = 0; j + 4 <= nj; j += 4) AtivaBloco<F, 4>(net + j);
        for (; j < nj; ++j) AtivaBloco<F, 1>(net + j);
        for (j = 0; j < nj; ++j) Escreve(proxima, j, net[j]);
    }

    // Presents every pattern once, in slot order; leaves in set Atual the forward pass of
    // pattern 0 with the weights of the round's end, and in Soma each lane's sum of errors.
    static void Rodada(EstadoFaixas& e) {
        const int32_t L = e.L;
        Real soma{};
        for (int32_t p = 0; p < e.NumPadroes; ++p) {
            double* const* o = e.Saidas[e.Atual];
            double* const* proxima = e.Saidas[1 - e.Atual];
            const Real erro = DeltasDeSaida(e, o[L - 1], e.Alvos + p * NosSaida);
            for (int32_t t = L - 2; t >= 1; --t) DeltasOcultos(e, t, o[t]);
            RepeteEntradas(e.Entradas + ((p + 1) % e.NumPadroes) * NosEntrada, proxima[0]);
            for (int32_t t = 0; t + 1 < L; ++t) Atualiza(e, t, o[t], proxima[t], proxima[t + 1]);
            soma = soma + erro;
            e.Atual = 1 - e.Atual;
        }
        F::Guarda(e.Soma, soma);
    }

    static void Exponencial(const double* x, double* y, int64_t quantos) {
        int64_t i = 0;
        for (; i + V <= quantos; i += V) F::Guarda(y + i, ExponencialEm<F>(F::Carrega(x + i)));
        if (i == quantos) return;
        double entrada[V] = {}, saida[V];
        for (int64_t r = i; r < quantos; ++r) entrada[r - i] = x[r];
        F::Guarda(saida, ExponencialEm<F>(F::Carrega(entrada)));
        for (int64_t r = i; r < quantos; ++r) y[r] = saida[r - i];
    }

    static constexpr NucleoFaixas Nucleo{V, PassoDireto, Rodada, Exponencial};
};

}  // namespace
