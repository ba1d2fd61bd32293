/*
 * Trains a layered network by backpropagation with momentum, one pattern at a time. Each
 * presentation runs forward through the layers, turns the output errors into deltas, carries these
 * back to the hidden layers and then changes the weights, so the next pattern already meets the
 * changed ones. The order matters: the deltas need the outputs of this forward pass and the
 * weights that produced them, so the update comes last. Between presentations just the weights and
 * their last steps carry over.
 */
#include "learning/TreinoLiteral.h"

#include <optional>

#include "learning/Ativacao.h"

std::vector<long double> TreinaLiteral(const TNosPorCamada& n, TPesosRede& W,
                                       const std::vector<TEntrada>& entradas,
                                       const ParametrosLiteral& parametros,
                                       const RuidoTreino& ruido) {
    const int32_t L = static_cast<int32_t>(n.size());
    const int32_t NumPadroes = static_cast<int32_t>(entradas.size());
    const FuncaoExponencial exponencial =
        parametros.Exponencial ? parametros.Exponencial : EscolheExponencial();
    // Row 0 of the three tables stays empty: layer 0 computes nothing, and its outputs are read
    // straight from the pattern.
    TMatrizDouble net(L), o(L), delta(L);
    for (int32_t t = 1; t < L; ++t) {
        net[t].assign(n[t], 0.0L);
        o[t].assign(n[t], 0.0L);
        delta[t].assign(n[t], 0.0L);
    }
    // Copied from W for its shape alone and then zeroed, so the first step has no momentum part.
    // It lives outside the round loop because the momentum runs on across patterns and rounds.
    TPesosRede dW = W;
    for (TMatrizDouble& matriz : dW)
        for (TArrayDouble& linha : matriz)
            for (long double& valor : linha) valor = 0;
    std::vector<std::vector<long double>> alvo(NumPadroes, std::vector<long double>(4));
    // Pattern 5 is 0101 in four bits, so its targets are 0, 1, 0, 1.
    for (int32_t p = 0; p < NumPadroes; ++p)
        for (int32_t j = 0; j < 4; ++j) alvo[p][j] = (p >> (3 - j)) & 1 ? 1.0L : 0.0L;

    std::optional<SorteioRuido> sorteio;
    if (ruido.Ligado()) sorteio.emplace(ruido);

    std::vector<long double> erros;
    int32_t r = 0;
    bool parar = false;
    while (r < parametros.NumRodadas && !parar) {
        long double soma = 0;
        for (int32_t p = 0; p < NumPadroes; ++p) {
            // The pattern as this presentation shows it: with noise, K of its cells flipped.
            TEntrada entrada = entradas[p];
            // Flips the local copy; `entradas` keeps the unflipped pattern for the next round.
            if (sorteio) sorteio->Aplica(entrada);
            // Forward pass, matrix t from layer t to layer t+1.
            for (int32_t t = 0; t <= L - 2; ++t)
                for (int32_t j = 0; j < n[t + 1]; ++j) {
                    net[t + 1][j] = 0;
                    for (int32_t k = 0; k < n[t]; ++k) {
                        const long double x =
                            t == 0 ? static_cast<long double>(entrada[k]) : o[t][k];
                        net[t + 1][j] = net[t + 1][j] + x * W[t][k][j];
                    }
                    o[t + 1][j] = Ativacao(net[t + 1][j], exponencial);
                }
            // Output deltas and the pattern's error.
            long double E = 0;
            for (int32_t j = 0; j < 4; ++j) {
                const long double oj = o[L - 1][j], a = alvo[p][j];
                // The derivative is taken from the node's output, not from its net sum, so `o`
                // must still hold this pattern's values.
                delta[L - 1][j] = DerivadaAtivacao(oj) * (a - oj);
                E = E + (a - oj) * (a - oj);
            }
            E = E * 0.5L;
            // Hidden deltas, from the last hidden layer back.
            for (int32_t t = L - 2; t >= 1; --t)
                for (int32_t k = 0; k < n[t]; ++k) {
                    // W[t] is still the matrix of the forward pass here, because the update starts
                    // after the last delta is known.
                    long double s = 0;
                    for (int32_t j = 0; j < n[t + 1]; ++j) s = s + W[t][k][j] * delta[t + 1][j];
                    delta[t][k] = DerivadaAtivacao(o[t][k]) * s;
                }
            // Update with momentum, from the input side.
            for (int32_t t = 0; t <= L - 2; ++t)
                for (int32_t j = 0; j < n[t + 1]; ++j)
                    for (int32_t k = 0; k < n[t]; ++k) {
                        const long double x =
                            t == 0 ? static_cast<long double>(entrada[k]) : o[t][k];
                        // The dW on the right is the previous step. With momentum 0.9, previous
                        // step 0.1, learning rate 0.5, delta 0.2 and x = 1, the new step is 0.09 +
                        // 0.1 = 0.19.
                        dW[t][k][j] = parametros.Momento * dW[t][k][j] +
                                      parametros.Aprendizado * delta[t + 1][j] * x;
                        W[t][k][j] = W[t][k][j] + dW[t][k][j];
                    }
            soma = soma + E;
        }
        // Mean error, then the stop test from the second round on.
        const long double media = soma / NumPadroes;
        // TaxaErro is a percentage: 5 stops the run once the mean error is below 0.05. The
        // comparison is strict, so 0 does not stop it, and a NaN mean compares false and lets the
        // rounds go on. The round that stops the run still has its error recorded below.
        if (r > 0 && media < static_cast<long double>(parametros.TaxaErro) / 100) parar = true;
        erros.push_back(media);
        ++r;
    }
    return erros;
}
