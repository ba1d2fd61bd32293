#include "learning/TreinoLiteral.h"

#include "learning/Ativacao.h"

std::vector<long double> TreinaLiteral(const TNosPorCamada& n, TPesosRede& W,
                                       const std::vector<TEntrada>& entradas,
                                       const ParametrosLiteral& parametros) {
    const int32_t L = static_cast<int32_t>(n.size());
    const int32_t NumPadroes = static_cast<int32_t>(entradas.size());
    TMatrizDouble net(L), o(L), delta(L);
    for (int32_t m = 1; m < L; ++m) {
        net[m].assign(n[m], 0.0L);
        o[m].assign(n[m], 0.0L);
        delta[m].assign(n[m], 0.0L);
    }
    TPesosRede dW = W;
    for (TMatrizDouble& matriz : dW)
        for (TArrayDouble& linha : matriz)
            for (long double& valor : linha) valor = 0;
    std::vector<std::vector<long double>> alvo(NumPadroes, std::vector<long double>(4));
    for (int32_t p = 0; p < NumPadroes; ++p)
        for (int32_t i = 0; i < 4; ++i) alvo[p][i] = (p >> (3 - i)) & 1 ? 1.0L : 0.0L;

    std::vector<long double> erros;
    int32_t r = 0;
    bool parar = false;
    while (r < parametros.NumRodadas && !parar) {
        long double soma = 0;
        for (int32_t p = 0; p < NumPadroes; ++p) {
            for (int32_t m = 1; m < L; ++m)
                for (int32_t j = 0; j < n[m]; ++j) {
                    net[m][j] = 0;
                    for (int32_t k = 0; k < n[m - 1]; ++k) {
                        const long double x =
                            m == 1 ? static_cast<long double>(entradas[p][k]) : o[m - 1][k];
                        net[m][j] = net[m][j] + x * W[m - 1][k][j];
                    }
                    o[m][j] = Ativacao(net[m][j]);
                }
            long double E = 0;
            for (int32_t i = 0; i < 4; ++i) {
                const long double oi = o[L - 1][i], t = alvo[p][i];
                delta[L - 1][i] = oi * (1 - oi) * (t - oi);
                E = E + (t - oi) * (t - oi);
            }
            E = E * 0.5L;
            for (int32_t m = L - 2; m >= 1; --m)
                for (int32_t j = 0; j < n[m]; ++j) {
                    long double s = 0;
                    for (int32_t k = 0; k < n[m + 1]; ++k) s = s + W[m][j][k] * delta[m + 1][k];
                    delta[m][j] = o[m][j] * (1 - o[m][j]) * s;
                }
            for (int32_t m = 0; m <= L - 2; ++m)
                for (int32_t j = 0; j < n[m + 1]; ++j)
                    for (int32_t k = 0; k < n[m]; ++k) {
                        const long double x =
                            m == 0 ? static_cast<long double>(entradas[p][k]) : o[m][k];
                        dW[m][k][j] = parametros.Momento * dW[m][k][j] +
                                      parametros.Aprendizado * delta[m + 1][j] * x;
                        W[m][k][j] = W[m][k][j] + dW[m][k][j];
                    }
            soma = soma + E;
        }
        const long double media = soma / NumPadroes;
        if (r > 0 && media < static_cast<long double>(parametros.TaxaErro) / 100) parar = true;
        erros.push_back(media);
        ++r;
    }
    return erros;
}
