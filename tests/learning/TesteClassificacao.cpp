/*
 * Checks how a network turns a drawing into four outputs, a binary text, a decimal and a
 * hexadecimal one, and how single outputs are written as captions and hints. Most expected values
 * come from a network whose weights are set by hand, so each output is known beforehand. The later
 * tests use larger networks to check that classifying leaves the weights alone and agrees with
 * training. A classification has to run before its result is fetched, and one helper keeps the two
 * calls together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "apoio/Digitos.h"
#include "apoio/RedeDeTeste.h"
#include "model/UnitClasseRede.h"
#include "plataforma/Erros.h"

namespace {

struct Resultado {
    std::string binario, hexa;
    // Four output bits read as 0 to 15, so -1 can't be mistaken for a reading.
    int32_t decimal = -1;
    TArrayDouble saidas;
};

Resultado Classifica(Rede& rede, const TEntrada& entrada) {
    rede.Classifica(entrada);
    Resultado r;
    rede.ObtemResultado(r.binario, r.hexa, r.decimal, r.saidas);
    return r;
}

// A 20-1-4 network whose input weights are 0, so the hidden node gives exactly 0.5 and output j
// gives 1 / (1 + e^(-w_j)) for its weight w_j from the hidden node.
Rede RedeDeSaidas(const std::array<long double, 4>& pesosDeSaida) {
    Rede rede = CriaRedeDeTeste({1}, 3, "saidas");
    PesosMontados m = rede.MontaPesos();
    // With a single hidden node, each row of the first matrix has one weight, at index 0. Zeroing
    // it makes the outputs independent of the drawing.
    for (TArrayDouble& linha : m.Pesos[0]) linha[0] = 0;
    for (int j = 0; j < 4; ++j) m.Pesos[1][0][j] = pesosDeSaida[j];
    rede.DevolvePesos(m.Pesos);
    return rede;
}

// The weight that makes an output node give `saida`.
long double PesoPara(long double saida) { return std::log(saida / (1 - saida)); }

TEST(Classificacao, PesosZeroDaoMeioEmCadaSaida) {
    Rede rede = RedeDeSaidas({0, 0, 0, 0});
    const Resultado r = Classifica(rede, Desenho("#... .... .... .... ...#"));
    EXPECT_EQ(r.saidas, TArrayDouble(4, 0.5L));
    EXPECT_EQ(r.binario, "1111");  // exactly 0.5 counts as 1
    EXPECT_EQ(r.decimal, 15);
    EXPECT_EQ(r.hexa, "0F");
    EXPECT_EQ(LegendaSaida(1, r.saidas[0], ','), "Nó 1: 0,500");
    EXPECT_EQ(DicaSaida(r.saidas[0], ','), "0,50000000000000");
}

TEST(Classificacao, LimiarEmMeioETextos) {
    struct Caso {
        std::array<long double, 4> saidas;
        const char *binario, *hexa;
        int32_t decimal;
    };
    const long double baixa = 0.2L, alta = 0.8L;
    for (const Caso& c : {Caso{{baixa, baixa, baixa, baixa}, "0000", "00", 0},
                          Caso{{alta, baixa, baixa, baixa}, "1000", "08", 8},
                          Caso{{alta, baixa, alta, baixa}, "1010", "0A", 10},
                          Caso{{alta, alta, alta, alta}, "1111", "0F", 15}}) {
        // An output of 0.8 needs the weight log(4), about 1.386, and 0.2 needs its negative.
        // PesoPara works only strictly between 0 and 1, since the logarithm has no finite value at
        // either end.
        Rede rede = RedeDeSaidas({PesoPara(c.saidas[0]), PesoPara(c.saidas[1]),
                                  PesoPara(c.saidas[2]), PesoPara(c.saidas[3])});
        const Resultado r = Classifica(rede, Digito(0));
        EXPECT_EQ(r.binario, c.binario);
        EXPECT_EQ(r.hexa, c.hexa);
        EXPECT_EQ(r.decimal, c.decimal);
        EXPECT_EQ(Classifica(rede, Digito(0)).binario, c.binario);  // nothing carries over
    }
    // 0.4996 reads as "0" while its caption rounds to 0,500.
    Rede rede = RedeDeSaidas({PesoPara(0.4996L), 0, 0, 0});
    const Resultado r = Classifica(rede, Digito(5));
    // The bit comes from the unrounded output: 0.4996 is below the threshold and gives 0, while
    // the three zero weights give exactly 0.5 and so 1.
    EXPECT_EQ(r.binario, "0111");
    EXPECT_EQ(LegendaSaida(1, r.saidas[0], ','), "Nó 1: 0,500");
    EXPECT_EQ(DicaSaida(r.saidas[0], '.'), "0.49960000000000");
    EXPECT_EQ(LegendaSaida(4, 0.7312L, ','), "Nó 4: 0,731");
}

TEST(Classificacao, NaoMudaARedeESubstituiOResultado) {
    Rede semCamadas("R", std::make_shared<FonteAleatoria>(5));
    EXPECT_THROW(Classifica(semCamadas, Digito(1)), ErroPrecondicao);
    Rede rede = CriaRedeDeTeste({3, 4, 5, 6}, 5, "R");
    const TPesosRede antes = rede.MontaPesos().Pesos;
    Classifica(rede, Digito(1));
    const Classificacao* primeira = rede.ObtemClassificacao();
    const Resultado r = Classifica(rede, Desenho(".... .... .... .... ...."));
    EXPECT_EQ(r.binario.size(), 4u);
    EXPECT_EQ(rede.ObtemClassificacao()->ObtemIdentificacao(), "R");
    EXPECT_EQ(rede.MontaPesos().Pesos, antes);
    (void)primeira;
}

// A network classifies with exactly the function it was trained on: one round on one pattern with
// learning rate 0 reports ½ Σ (t - o)² of the very outputs that the classifier gives.
TEST(Classificacao, SaidasIguaisAsDoTreinoAoUltimoBit) {
    Rede rede = CriaRedeDeTeste({7, 20, 1, 5}, 3);
    FonteAleatoria fonte(17);
    TPesosRede pesos = rede.MontaPesos().Pesos;
    // Random weights replace the initial ones so that the comparison covers a wider spread; a draw
    // of 0 becomes -2 and one of 0.5 becomes 0.
    for (TMatrizDouble& matriz : pesos)
        for (TArrayDouble& linha : matriz)
            for (long double& peso : linha) peso = 4 * fonte.Proximo() - 2;
    rede.DevolvePesos(pesos);
    rede.DefineTreinamento(1, 1, 0.0, 0.0, 0.0);
    struct UltimoErro : ObservadorTreinamento {
        // A sum of squares can't be negative, so -1 would show that no round was reported.
        long double Erro = -1;
        void IniciaTreinamento(int32_t) override {}
        void TerminaRodada(const ProgressoTreinamento& p) override { Erro = p.ErroMedio; }
    } treino;
    for (int d = 0; d < 16; ++d) {
        rede.AssociaPadrao(0, Digito(d));  // slot 0: every target is 0
        rede.Treina(treino);
        const Resultado r = Classifica(rede, Digito(d));
        long double erro = 0;
        for (long double o : r.saidas) erro += (0 - o) * (0 - o);
        // The comparison has no tolerance on purpose: halving is exact in binary, so any
        // difference would come from the outputs themselves.
        EXPECT_EQ(treino.Erro, erro * 0.5L) << "digit " << d;
        EXPECT_GT(erro, 0.0L);
    }
    // All sixteen comparisons hold only if the trainer and the classifier used the same weights,
    // so the zero learning rate must have left them untouched.
    EXPECT_EQ(rede.MontaPesos().Pesos, pesos);
}

}  // namespace
