#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "learning/ExponencialExata.h"
#include "learning/ParDeDoubles.h"
#include "tipos/TiposRede.h"

// (4) the outputs of one drawing, output node 1 first.
using TSaidas = std::array<long double, NosSaida>;

// Reads drawings with the weights of one network many times over, as the tests of a test set and
// of the variants of a pattern do: the forward pass of Classificacao::Classifica, with the same
// arithmetic and the same order of every sum, so the same outputs to the last bit, without the
// result texts and with the weights laid out for the loops.
class LeituraExata {
  public:
    // Copies `pesos`, (L-1, n[t], n[t+1]) for L layers from 20 nodes to 4, whose shapes give the
    // node counts; the exponential of the activation is chosen now, as a classification does.
    explicit LeituraExata(const TPesosRede& pesos);
    explicit LeituraExata(const PesosMontados& pesos) : LeituraExata(pesos.Pesos) {}

    // The four outputs of the network for `entrada`.
    TSaidas Saidas(const TEntrada& entrada) const;
    // The digit the outputs spell, as "Classificar" reads it: output node 1 the highest bit, an
    // output of 0.5 or more a 1.
    static int32_t Digito(const TSaidas& saidas);
    // ½ Σ (alvo - o)² of the outputs against the four bits of `digito`, as a training round sums
    // the error of a pattern.
    static long double Erro(const TSaidas& saidas, int32_t digito);

  private:
    // net(t+1)[j] = Σ from k = 0 of termo(k, j), x(k) · W(t)[k][j], into layer t+1's outputs,
    // then their activations.
    template <typename Termo>
    void FormaCamada(int32_t t, Termo termo) const;

    // The outputs, the weights held as `Peso` (long double, or ParDeDoubles: an 80-bit load
    // costs several 64-bit ones).
    template <typename Peso>
    TSaidas SaidasCom(const TEntrada& entrada, const std::vector<std::vector<Peso>>& w,
                      const std::vector<Peso>& menosW0) const;

    TNosPorCamada n;                               // (L) node counts
    std::vector<std::vector<long double>> W;       // (L-1, n[t] * n[t+1]) matrix t in [k][j] order
    std::vector<long double> MenosW0;              // (n[0] * n[1]) matrix 0 negated: the rows an
                                                   // input of -1 adds
    bool EmPares = false;                          // every weight splits exactly into Pares
    std::vector<std::vector<ParDeDoubles>> Pares;  // W as pairs of doubles, when EmPares
    std::vector<ParDeDoubles> MenosPares0;         // MenosW0 as pairs, when EmPares
    FuncaoExponencial Exponencial;                 // e^x of the activation
    mutable std::vector<TArrayDouble> Valores;     // (L, n[t]) every layer's outputs, reused
};
