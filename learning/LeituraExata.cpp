/*
 * Runs a trained network forward in extended precision and turns its outputs into a digit and an
 * error. The constructor copies the weights once, as pairs of doubles if every one splits exactly
 * and as long doubles otherwise, along with the negated first layer. Each classification then
 * picks that same form and carries the values layer by layer through shared buffers, so one object
 * serves one call at a time.
 */
#include "learning/LeituraExata.h"

#include <cfenv>

#include "learning/Ativacao.h"

LeituraExata::LeituraExata(const TPesosRede& pesos) : Exponencial(EscolheExponencial()) {
    // A matrix has one row per node of the layer it leaves, so the row counts give every layer but
    // the last, which has NosSaida nodes.
    for (const TMatrizDouble& matriz : pesos) n.push_back(static_cast<int32_t>(matriz.size()));
    n.push_back(NosSaida);
    const auto L = static_cast<int32_t>(n.size());
    Valores.resize(L);
    for (int32_t t = 0; t < L; ++t) Valores[t].assign(n[t], 0.0L);

    // The weights as pairs where every one splits exactly, as they do after most runs; a split
    // that is not exact raises x87 flags, which are the caller's again afterwards.
    std::fexcept_t sinalizacoes;
    std::fegetexceptflag(&sinalizacoes, SinalizacoesDosPares);
    EmPares = true;
    for (int32_t t = 0; t + 1 < L; ++t) {
        std::vector<ParDeDoubles>& pares =
            Pares.emplace_back(static_cast<std::size_t>(n[t]) * n[t + 1]);
        // Divide stands on the left of the &&, so it runs for every weight even after one has
        // failed to split.
        for (int32_t k = 0; k < n[t]; ++k)
            for (int32_t j = 0; j < n[t + 1]; ++j)
                EmPares = Divide(pesos[t][k][j], pares[k * n[t + 1] + j]) && EmPares;
    }
    std::fesetexceptflag(&sinalizacoes, SinalizacoesDosPares);
    if (EmPares) {
        // -Alto - (-Resto) is exactly -(Alto - Resto).
        for (const ParDeDoubles& par : Pares[0]) MenosPares0.push_back({-par.Alto, -par.Resto});
        return;
    }
    // A single inexact weight discards all the pairs, so Saidas never mixes the two forms.
    Pares.clear();
    for (int32_t t = 0; t + 1 < L; ++t) {
        std::vector<long double>& w = W.emplace_back(static_cast<std::size_t>(n[t]) * n[t + 1]);
        for (int32_t k = 0; k < n[t]; ++k)
            for (int32_t j = 0; j < n[t + 1]; ++j) w[k * n[t + 1] + j] = pesos[t][k][j];
    }
    for (const long double w : W[0]) MenosW0.push_back(-w);
}

template <typename Termo>
void LeituraExata::FormaCamada(int32_t t, Termo termo) const {
    // Layer t is read and layer t + 1 written, so termo may read Valores[t] while the sums are
    // stored.
    long double* saida = Valores[t + 1].data();
    const int32_t nk = n[t], nj = n[t + 1];
    // Four nodes j side by side, each sum in the order of the classification.
    int32_t j = 0;
    // The four sums are independent chains that the processor can overlap. Each still adds its
    // terms in order of k, because another order could round differently. With 10 nodes this loop
    // takes 8 and the next one the last 2.
    for (; j + 4 <= nj; j += 4) {
        long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int32_t k = 0; k < nk; ++k) {
            s0 = s0 + termo(k, j);
            s1 = s1 + termo(k, j + 1);
            s2 = s2 + termo(k, j + 2);
            s3 = s3 + termo(k, j + 3);
        }
        saida[j] = s0;
        saida[j + 1] = s1;
        saida[j + 2] = s2;
        saida[j + 3] = s3;
    }
    for (; j < nj; ++j) {
        long double s = 0;
        for (int32_t k = 0; k < nk; ++k) s = s + termo(k, j);
        saida[j] = s;
    }
    // Naming ExponencialExata directly lets the compiler inline it, where a call through the
    // pointer would pass each argument in memory.
    for (j = 0; j < nj; ++j)
        saida[j] = Exponencial == &ExponencialExata ? Ativacao(saida[j], ExponencialExata)
                                                    : Ativacao(saida[j], Exponencial);
}

TSaidas LeituraExata::Saidas(const TEntrada& entrada) const {
    return EmPares ? SaidasCom(entrada, Pares, MenosPares0) : SaidasCom(entrada, W, MenosW0);
}

template <typename Peso>
TSaidas LeituraExata::SaidasCom(const TEntrada& entrada, const std::vector<std::vector<Peso>>& w,
                                const std::vector<Peso>& menosW0) const {
    const auto L = static_cast<int32_t>(n.size());
    const int32_t n1 = n[1];
    // One input of any other value, 0 included, sends the whole pattern to the multiplying branch.
    bool sinais = true;  // every input +1 or -1
    for (const int32_t x : entrada) sinais = sinais && (x == 1 || x == -1);
    if (sinais) {
        // x · w is exactly w or -w: the row of the weights or of their negations, chosen per input
        // without a branch, and no product.
        const Peso* linhas[NosEntrada];
        // Both tables are laid out row by row, n1 weights per input, so the same offset serves
        // either. An input of -1 at k = 2 points to row 2 of the negated weights.
        for (int32_t k = 0; k < NosEntrada; ++k)
            linhas[k] = (entrada[k] > 0 ? w[0].data() : menosW0.data()) + k * n1;
        FormaCamada(0, [&](int32_t k, int32_t j) { return Le(linhas[k][j]); });
    } else {
        for (int32_t k = 0; k < NosEntrada; ++k)
            Valores[0][k] = static_cast<long double>(entrada[k]);
        const Peso* w0 = w[0].data();
        FormaCamada(0, [&](int32_t k, int32_t j) { return Valores[0][k] * Le(w0[k * n1 + j]); });
    }
    // The activations of layer t are the inputs of the next sum, so the layers must be formed in
    // ascending order.
    for (int32_t t = 1; t + 1 < L; ++t) {
        const long double* x = Valores[t].data();
        const Peso* wt = w[t].data();
        const int32_t nj = n[t + 1];
        FormaCamada(t, [&](int32_t k, int32_t j) { return x[k] * Le(wt[k * nj + j]); });
    }
    TSaidas saidas;
    for (int32_t j = 0; j < NosSaida; ++j) saidas[j] = Valores[L - 1][j];
    return saidas;
}

int32_t LeituraExata::Digito(const TSaidas& saidas) {
    int32_t digito = 0;
    // The first output is the most significant bit, and exactly 0.5 counts as 1. Outputs 0.9, 0.2,
    // 0.5, 0.1 read as 1010, giving 10. A NaN fails the comparison and reads as 0.
    for (const long double o : saidas) digito = 2 * digito + (o >= 0.5L ? 1 : 0);
    return digito;
}

long double LeituraExata::Erro(const TSaidas& saidas, int32_t digito) {
    long double erro = 0;
    for (int32_t j = 0; j < NosSaida; ++j) {
        // The shift takes the bits in the order Digito reads them: with four outputs, digit 5
        // gives the targets 0, 1, 0, 1.
        const long double alvo = (digito >> (NosSaida - 1 - j)) & 1 ? 1.0L : 0.0L;
        erro += (alvo - saidas[j]) * (alvo - saidas[j]);
    }
    // Half the sum of the squared differences: four outputs of 0.5 give 4 · 0.25 / 2 = 0.5 for any
    // digit from 0 to 15.
    return erro * 0.5L;
}
