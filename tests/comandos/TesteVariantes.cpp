// The variants of the stored patterns (a test set's and a sampled robustness level's), the reading
// of a test set against "Classificar" one drawing at a time, and the cells whose single flip
// changes what the network reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <set>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/RedeDeTeste.h"
#include "comandos/TesteConjunto.h"
#include "comandos/TestePadroes.h"
#include "comandos/Variantes.h"

namespace {

// A 20-6-4 network trained a little on the 16 digits: it reads some drawings right and many
// wrong.
Rede RedeTreinada() {
    Rede rede = CriaRedeDeTeste({6}, 7);
    rede.DefineTreinamento(16, 150, 0.5, 0.5, 0);
    for (int32_t d = 0; d < 16; ++d) rede.AssociaPadrao(d, Digito(d));
    SemProgresso observador;
    rede.Treina(observador);
    return rede;
}

// What "Classificar" shows for `entrada`: the digit and the four outputs.
std::pair<int32_t, TSaidas> Classifica(Rede& rede, const TEntrada& entrada) {
    rede.Classifica(entrada);
    std::string binario, hexa;
    int32_t decimal = 0;
    TArrayDouble saidas;
    rede.ObtemResultado(binario, hexa, decimal, saidas);
    return {decimal, {saidas[0], saidas[1], saidas[2], saidas[3]}};
}

TEST(Variantes, TodasEmOrdemSemSortearOuMDiferentesDaSemente) {
    for (const int32_t k : {0, 1, 2, 5, 19, 20}) {
        SCOPED_TRACE(k);
        FonteAleatoria fonte(4), intocada(4);
        const std::vector<MascaraCelulas> todas = EscolheVariantes(k, NumVariantes(k) + 3, fonte);
        EXPECT_EQ(static_cast<int64_t>(todas.size()), NumVariantes(k));
        EXPECT_TRUE(std::is_sorted(todas.begin(), todas.end()));
        EXPECT_EQ(std::set<MascaraCelulas>(todas.begin(), todas.end()).size(), todas.size());
        for (const MascaraCelulas mascara : todas) EXPECT_EQ(std::popcount(mascara), k);
        EXPECT_EQ(fonte.Proximo(), intocada.Proximo());  // nothing was drawn

        if (NumVariantes(k) < 3) continue;
        const int64_t m = NumVariantes(k) / 3;
        FonteAleatoria a(9), b(9), c(10);
        const std::vector<MascaraCelulas> algumas = EscolheVariantes(k, m, a);
        EXPECT_EQ(static_cast<int64_t>(algumas.size()), m);
        EXPECT_TRUE(std::is_sorted(algumas.begin(), algumas.end()));
        EXPECT_TRUE(std::includes(todas.begin(), todas.end(), algumas.begin(), algumas.end()));
        EXPECT_EQ(std::set<MascaraCelulas>(algumas.begin(), algumas.end()).size(), algumas.size());
        EXPECT_EQ(EscolheVariantes(k, m, b), algumas);
        EXPECT_NE(EscolheVariantes(k, m, c), algumas);
    }
}

// A shuffle that never reached the last position would never choose the last variant.
TEST(Variantes, CadaVarianteTemSuaChance) {
    std::set<MascaraCelulas> escolhidas;
    for (uint32_t semente = 0; semente < 400; ++semente) {
        FonteAleatoria fonte(semente);
        escolhidas.insert(EscolheVariantes(19, 1, fonte).front());
    }
    EXPECT_EQ(escolhidas.size(), 20u);
}

TEST(Variantes, CadaPadraoComSeuDigitoEKCelulasTrocadas) {
    std::vector<TEntrada> padroes;
    for (int d = 0; d < 5; ++d) padroes.push_back(Digito(d));
    FonteAleatoria fonte(1);
    const std::vector<DesenhoTeste> desenhos = GeraVariantes(padroes, 2, 30, fonte);
    ASSERT_EQ(desenhos.size(), 5u * 30);
    for (std::size_t i = 0; i < desenhos.size(); ++i) {
        const int32_t digito = static_cast<int32_t>(i / 30);
        EXPECT_EQ(desenhos[i].Digito, digito);
        int32_t trocadas = 0;
        for (int32_t c = 0; c < NosEntrada; ++c)
            trocadas += desenhos[i].Entrada[c] != padroes[digito][c];
        EXPECT_EQ(trocadas, 2) << i;
    }
}

// Every count, the matrix and the mean error of a test set are those of one classification per
// drawing, as "Classificar" shows it.
TEST(TesteConjunto, ContaComoClassificarLeCadaDesenho) {
    Rede rede = RedeTreinada();
    FonteAleatoria fonte(3);
    std::vector<TEntrada> padroes;
    for (int d = 0; d < 16; ++d) padroes.push_back(Digito(d));
    std::vector<DesenhoTeste> desenhos = GeraVariantes(padroes, 1, 20, fonte);
    desenhos.resize(250);  // digits 12 to 15 get 10 drawings or none
    const ResultadoConjunto resultado = *TestaConjunto(LeituraExata(rede.MontaPesos()), desenhos);

    MatrizConfusao matriz{};
    long double soma = 0;
    int64_t certos = 0;
    for (const DesenhoTeste& desenho : desenhos) {
        const auto [lido, saidas] = Classifica(rede, desenho.Entrada);
        ++matriz[desenho.Digito][lido];
        certos += lido == desenho.Digito;
        for (int32_t j = 0; j < NosSaida; ++j) {
            const long double alvo = (desenho.Digito >> (3 - j)) & 1;
            soma += (alvo - saidas[j]) * (alvo - saidas[j]) / 2;
        }
    }
    EXPECT_EQ(resultado.Matriz, matriz);
    EXPECT_EQ(resultado.Desenhos, 250);
    EXPECT_EQ(resultado.Certos, certos);
    EXPECT_GT(certos, 0);
    EXPECT_LT(certos, 250);
    EXPECT_NEAR(static_cast<double>(resultado.ErroMedio), static_cast<double>(soma / 250), 1e-15);
    EXPECT_EQ(resultado.DesenhosDo(12), 10);
    EXPECT_EQ(resultado.DesenhosDo(13), 0);
    EXPECT_EQ(resultado.CertosDo(5), matriz[5][5]);
}

TEST(TesteConjunto, RelataOAvancoEParaQuandoPedido) {
    const Rede rede = RedeTreinada();
    const std::vector<DesenhoTeste> desenhos(3000, DesenhoTeste{1, Digito(1)});
    const LeituraExata leitura(rede.MontaPesos());
    std::vector<int64_t> feitas;
    ASSERT_TRUE(TestaConjunto(leitura, desenhos, [&](int64_t f, int64_t total) {
        EXPECT_EQ(total, 3000);
        feitas.push_back(f);
    }));
    EXPECT_EQ(feitas, (std::vector<int64_t>{1024, 2048, 3000}));
    PedidoInterrupcao pedido;
    pedido.Pede();
    EXPECT_FALSE(TestaConjunto(leitura, desenhos, {}, &pedido));
    const ResultadoConjunto vazio = *TestaConjunto(leitura, {}, {}, &pedido);
    EXPECT_EQ(vazio.Desenhos, 0);
    EXPECT_EQ(vazio.Acerto(), 0);
}

// A cell decides when its flip alone changes the digit "Classificar" reads in the pattern; its
// fall is how much the weakest of the read digit's four output bits loses.
TEST(CelulasDecisivas, SaoAsQueMudamALeituraComSuaQueda) {
    Rede rede = RedeTreinada();
    const ResultadoTeste teste = TestaPadroes(rede, 1);
    int64_t decisivas = 0;
    for (const ResultadoPadrao& padrao : teste.Padroes) {
        const TEntrada entrada = Digito(padrao.Indice);
        const auto [lido, original] = Classifica(rede, entrada);
        ASSERT_EQ(lido, padrao.Lido);
        std::vector<int32_t> esperadas;
        for (int32_t c = 0; c < NosEntrada; ++c) {
            TEntrada virada = entrada;
            virada[c] = -virada[c];
            const auto [lidoVirado, saidas] = Classifica(rede, virada);
            if (lidoVirado == lido) continue;
            esperadas.push_back(c);
            const auto decisiva =
                std::find_if(padrao.Decisivas.begin(), padrao.Decisivas.end(),
                             [&](const CelulaVirada& celula) { return celula.Celula == c; });
            ASSERT_NE(decisiva, padrao.Decisivas.end());
            EXPECT_EQ(decisiva->Lido, lidoVirado);
            // The bits of `lido`: the weakest agreement before the flip, after it below 0.5.
            long double antes = 1, depois = 1;
            for (int32_t j = 0; j < NosSaida; ++j) {
                const bool um = (lido >> (3 - j)) & 1;
                antes = std::min(antes, um ? original[j] : 1 - original[j]);
                depois = std::min(depois, um ? saidas[j] : 1 - saidas[j]);
            }
            EXPECT_LT(depois, 0.5L);
            EXPECT_EQ(decisiva->Queda, antes - depois);
        }
        std::vector<int32_t> celulas;
        for (const CelulaVirada& celula : padrao.Decisivas) celulas.push_back(celula.Celula);
        EXPECT_EQ(celulas, esperadas) << padrao.Indice;
        // The cells that decide are exactly the variants read wrong when the pattern is read right.
        if (padrao.Certo) {
            EXPECT_EQ(static_cast<int64_t>(celulas.size()), 20 - padrao.VariantesCertas);
        }
        decisivas += static_cast<int64_t>(celulas.size());
    }
    EXPECT_GT(decisivas, 0);
    EXPECT_TRUE(TestaPadroes(rede, 2).Padroes[0].Decisivas.empty());
}

// Up to 3 cells every variant, as testar K; beyond, a sample of the same size for each pattern,
// the same whatever range the level is tested in.
TEST(TestaNiveis, CompletoAte3AmostraAcimaIgualEmQualquerFaixa) {
    const Rede rede = RedeTreinada();
    const AmostraTeste amostra = CopiaAmostra(rede);
    const int32_t ks[] = {0, 2, 3, 4, 6};
    const std::vector<ResultadoTeste> niveis = *TestaNiveis(amostra, ks, 100);
    for (std::size_t i = 0; i < 3; ++i) {
        const ResultadoTeste completo = TestaPadroes(rede, ks[i]);
        EXPECT_FALSE(niveis[i].Amostrado);
        EXPECT_EQ(niveis[i].Matriz, completo.Matriz);
        EXPECT_EQ(niveis[i].DesenhosCertos(), completo.DesenhosCertos());
    }
    EXPECT_EQ(niveis[0].DesenhosLidos(), 16);
    for (std::size_t i = 3; i < 5; ++i) {
        EXPECT_TRUE(niveis[i].Amostrado);
        EXPECT_EQ(niveis[i].Variantes, 16 * 100);
        for (int32_t d = 0; d < 16; ++d) {
            const auto& linha = niveis[i].Matriz[d];
            EXPECT_EQ(std::accumulate(linha.begin(), linha.end(), int64_t{0}), 100);
        }
    }
    const int32_t so6[] = {6};
    EXPECT_EQ(TestaNiveis(amostra, so6, 100)->front().Matriz, niveis[4].Matriz);
    // A sample as large as every variant is every variant.
    const int32_t so19[] = {19};
    EXPECT_FALSE(TestaNiveis(amostra, so19, 100)->front().Amostrado);
}

}  // namespace
