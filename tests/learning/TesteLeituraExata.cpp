// The reading of test sets and variants gives exactly the outputs of "Classificar", and the noise
// of a training run flips exactly K distinct cells, every cell alike.

#include <gtest/gtest.h>

#include <cmath>

#include "apoio/Digitos.h"
#include "apoio/RedeDeTeste.h"
#include "learning/LeituraExata.h"
#include "learning/RuidoTreino.h"
#include "model/UnitClasseRede.h"

namespace {

// Every topology shape the blocks of four nodes meet (fewer than four, a remainder, exact
// multiples), weights drawn and some far out where the activation saturates, held as pairs of
// doubles or, with one weight no pair can hold, as 80-bit values; each digit and its single
// flips: the four outputs and the digit agree with the classifier to the bit.
TEST(LeituraExata, IgualAoClassificadorAoUltimoBit) {
    const std::vector<int32_t> topologias[] = {{10}, {1}, {7, 3}, {20, 20, 20, 20}};
    for (const bool minusculo : {false, true})
        for (const std::vector<int32_t>& ocultas : topologias) {
            SCOPED_TRACE(minusculo);
            Rede rede = CriaRedeDeTeste(ocultas, 5);
            PesosMontados pesos = rede.MontaPesos();
            pesos.Pesos[0][3][0] = 900;  // node 1 of C1 saturates on some drawings
            pesos.Pesos[0][4][0] = -2000;
            if (minusculo) pesos.Pesos.back()[0][1] = 0x1p-16000L;
            rede.DevolvePesos(pesos.Pesos);
            const LeituraExata leitura(rede.MontaPesos());
            for (int d = 0; d < 16; ++d)
                for (int c = -1; c < NosEntrada; ++c) {
                    TEntrada entrada = Digito(d);
                    if (c >= 0) entrada[c] = -entrada[c];
                    rede.Classifica(entrada);
                    std::string binario, hexa;
                    int32_t decimal = 0;
                    TArrayDouble esperadas;
                    rede.ObtemResultado(binario, hexa, decimal, esperadas);
                    const TSaidas saidas = leitura.Saidas(entrada);
                    ASSERT_EQ(TArrayDouble(saidas.begin(), saidas.end()), esperadas)
                        << "digit " << d << " cell " << c;
                    EXPECT_EQ(LeituraExata::Digito(saidas), decimal);
                }
        }
}

TEST(LeituraExata, ErroEhMeioDaSomaDosQuadradosContraOsBitsDoDigito) {
    const TSaidas saidas{1.0L, 0.5L, 0.0L, 0.25L};
    EXPECT_EQ(LeituraExata::Erro(saidas, 0b1000), (0.25L + 0.0625L) / 2);
    EXPECT_EQ(LeituraExata::Erro(saidas, 0b0111), (1 + 0.25L + 1 + 0.5625L) / 2);
}

TEST(RuidoTreino, TrocaExatamenteKCelulasDistintasIgualmente) {
    for (const int32_t k : {0, 1, 2, 10, 19, 20}) {
        SorteioRuido sorteio({k, 3});
        std::array<int64_t, NosEntrada> vezes{};
        constexpr int Sorteios = 4000;
        for (int s = 0; s < Sorteios; ++s) {
            std::array<double, NosEntrada> entrada;
            entrada.fill(1.0);
            sorteio.Aplica(entrada);
            int32_t trocadas = 0;
            for (int32_t i = 0; i < NosEntrada; ++i)
                if (entrada[i] == -1.0) {
                    ++trocadas;
                    ++vezes[i];
                }
            ASSERT_EQ(trocadas, k);
        }
        // Each cell is flipped k/20 of the time, within five standard deviations; a skewed choice
        // would favour the first cells.
        const double p = k / 20.0;
        for (const int64_t v : vezes)
            EXPECT_NEAR(v, Sorteios * p, 5 * std::sqrt(Sorteios * p * (1 - p)) + 0.5);
    }
}

TEST(RuidoTreino, MesmaSementeMesmasCelulas) {
    SorteioRuido a({2, 9}), b({2, 9}), c({2, 10});
    bool diferente = false;
    for (int s = 0; s < 50; ++s) {
        TEntrada x, y, z;
        x.fill(1), y.fill(1), z.fill(1);
        a.Aplica(x), b.Aplica(y), c.Aplica(z);
        EXPECT_EQ(x, y);
        diferente = diferente || x != z;
    }
    EXPECT_TRUE(diferente);
}

}  // namespace
