#include "learning/LeituraExata.h"

#include "learning/Ativacao.h"

LeituraExata::LeituraExata(const PesosMontados& pesos)
    : n(pesos.NosPorCamada), Exponencial(EscolheExponencial()), Valores(n.size()) {
    const auto L = static_cast<int32_t>(n.size());
    for (int32_t t = 0; t + 1 < L; ++t) {
        std::vector<long double>& w = W.emplace_back(static_cast<std::size_t>(n[t]) * n[t + 1]);
        for (int32_t k = 0; k < n[t]; ++k)
            for (int32_t j = 0; j < n[t + 1]; ++j) w[k * n[t + 1] + j] = pesos.Pesos[t][k][j];
    }
    for (int32_t t = 0; t < L; ++t) Valores[t].assign(n[t], 0.0L);
}

TSaidas LeituraExata::Saidas(const TEntrada& entrada) const {
    const auto L = static_cast<int32_t>(n.size());
    for (int32_t k = 0; k < NosEntrada; ++k) Valores[0][k] = static_cast<long double>(entrada[k]);
    for (int32_t t = 0; t + 1 < L; ++t) {
        const long double* x = Valores[t].data();
        const long double* w = W[t].data();
        long double* saida = Valores[t + 1].data();
        const int32_t nk = n[t], nj = n[t + 1];
        // net[j] = Σ from k = 0 of x(k) · W(t)[k][j], four nodes j side by side, each sum in the
        // order of the classification.
        int32_t j = 0;
        for (; j + 4 <= nj; j += 4) {
            long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
            for (int32_t k = 0; k < nk; ++k) {
                const long double* linha = w + k * nj + j;
                s0 = s0 + x[k] * linha[0];
                s1 = s1 + x[k] * linha[1];
                s2 = s2 + x[k] * linha[2];
                s3 = s3 + x[k] * linha[3];
            }
            saida[j] = s0;
            saida[j + 1] = s1;
            saida[j + 2] = s2;
            saida[j + 3] = s3;
        }
        for (; j < nj; ++j) {
            long double s = 0;
            for (int32_t k = 0; k < nk; ++k) s = s + x[k] * w[k * nj + j];
            saida[j] = s;
        }
        for (j = 0; j < nj; ++j)
            saida[j] = Exponencial == &ExponencialExata ? Ativacao(saida[j], ExponencialExata)
                                                        : Ativacao(saida[j], Exponencial);
    }
    TSaidas saidas;
    for (int32_t j = 0; j < NosSaida; ++j) saidas[j] = Valores[L - 1][j];
    return saidas;
}

int32_t LeituraExata::Digito(const TSaidas& saidas) {
    int32_t digito = 0;
    for (const long double o : saidas) digito = 2 * digito + (o >= 0.5L ? 1 : 0);
    return digito;
}

long double LeituraExata::Erro(const TSaidas& saidas, int32_t digito) {
    long double erro = 0;
    for (int32_t j = 0; j < NosSaida; ++j) {
        const long double alvo = (digito >> (NosSaida - 1 - j)) & 1 ? 1.0L : 0.0L;
        erro += (alvo - saidas[j]) * (alvo - saidas[j]);
    }
    return erro * 0.5L;
}
