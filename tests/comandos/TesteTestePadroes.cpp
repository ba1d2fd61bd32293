// The robustness test shared by "testar K" and the window: its counts against a plain count over
// every set of flipped cells, its confusion matrix, its progress and interruption, its CSV file.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "apoio/Digitos.h"
#include "apoio/Observadores.h"
#include "apoio/PastaTemporaria.h"
#include "apoio/RedeDeTeste.h"
#include "comandos/TestePadroes.h"
#include "plataforma/Erros.h"
#include "plataforma/TabelaCsv.h"
#include "plataforma/TextoNumero.h"

namespace {

// A 20-6-4 network trained a little on the first `num` digits: it reads some variants right and
// many wrong, so every kind of count is exercised.
Rede RedeTreinada(int32_t num) {
    Rede rede = CriaRedeDeTeste({6}, 7);
    rede.DefineTreinamento(num, 150, 0.5, 0.5, 0);
    // Pattern d holds digit d, so a pattern's index is also the digit it should be read as. The
    // tests below rely on this when they take the diagonal of the matrix as the right readings.
    for (int32_t d = 0; d < num; ++d) rede.AssociaPadrao(d, Digito(d));
    SemProgresso observador;
    rede.Treina(observador);
    return rede;
}

TEST(TestePadroes, NumVariantesSaoAsCombinacoesDe20) {
    // The cases include both ends and the middle of the range. A K of 21 counts 0 variants here
    // without an error, while TestaPadroes refuses the same K.
    const std::pair<int32_t, int64_t> casos[] = {{0, 1},       {1, 20},  {2, 190}, {3, 1140},
                                                 {10, 184756}, {19, 20}, {20, 1},  {21, 0}};
    for (const auto& [k, n] : casos) EXPECT_EQ(NumVariantes(k), n) << k;
}

TEST(TestePadroes, MatrizContaCadaParDeCelulasComoClassificarLe) {
    Rede rede = RedeTreinada(4);
    const ResultadoTeste teste = TestaPadroes(rede, 2);
    // Every pair of cells flipped, counted one classification at a time with the network itself.
    for (int32_t p = 0; p < 4; ++p) {
        // The row has a column for each digit a network can read, not just the four trained ones,
        // because a flipped drawing of digit 2 may well come out as digit 13.
        std::array<int64_t, NumDigitos> linha{};
        // Starting b at a + 1 takes each pair once and never the same cell twice: 19 + 18 + ... +
        // 1 = 190 pairs, the value of NumVariantes(2).
        for (int32_t a = 0; a < NosEntrada; ++a)
            for (int32_t b = a + 1; b < NosEntrada; ++b) {
                // Each pair starts from a fresh copy of the digit; reusing the array would pile up
                // the flips of earlier pairs. Negating a cell's value is what flips it.
                TEntrada variante = Digito(p);
                variante[a] = -variante[a];
                variante[b] = -variante[b];
                ++linha[LeDecimal(rede, variante)];
            }
        EXPECT_EQ(teste.Matriz[p], linha) << "padrão " << p;
        EXPECT_EQ(teste.Padroes[p].VariantesCertas, linha[p]);
        EXPECT_EQ(teste.Padroes[p].Lido, LeDecimal(rede, Digito(p)));
    }
    // Digits without a stored pattern keep their row in the matrix, filled with zeros.
    for (int32_t d = 4; d < NumDigitos; ++d)
        EXPECT_EQ(teste.Matriz[d], (std::array<int64_t, NumDigitos>{})) << d;
}

TEST(TestePadroes, LinhasDaMatrizSomamAsVariantes) {
    const Rede rede = RedeTreinada(16);
    int32_t algumErro = 0;
    // K 0 and K 20 have a single variant each, the pattern itself and its full inversion, so they
    // check the two ends where a row must sum to 1.
    for (const int32_t k : {0, 1, 3, 20}) {
        const ResultadoTeste teste = TestaPadroes(rede, k);
        int64_t diagonal = 0;
        for (int32_t d = 0; d < NumDigitos; ++d) {
            const auto& linha = teste.Matriz[d];
            // The int64_t start value makes accumulate add in 64 bits; a plain 0 would make it add
            // in int.
            EXPECT_EQ(std::accumulate(linha.begin(), linha.end(), int64_t{0}), NumVariantes(k))
                << "K " << k << ", linha " << d;
            diagonal += linha[d];
            algumErro += linha[d] != NumVariantes(k);
        }
        // With K 0 no cell is flipped, so the diagonal counts patterns read right and is compared
        // with PadroesCertos. For the other K it counts variants.
        EXPECT_EQ(diagonal, k == 0 ? teste.PadroesCertos : teste.VariantesCertas) << k;
    }
    // If the network read everything right, a count that put each variant on the diagonal without
    // looking at the reading would pass too. At least one row must therefore hold a misreading.
    EXPECT_GT(algumErro, 0) << "a rede lê tudo certo: o teste não vê erros de contagem";
}

TEST(TestePadroes, VariosKDeUmaVezSaoOsMesmosQueUmPorVezComOAvanco) {
    const Rede rede = RedeTreinada(5);
    std::vector<std::pair<int64_t, int64_t>> avancos;
    const int32_t ks[] = {1, 2, 3};
    // The three levels share one call and one copied sample. The callback stores each report so
    // that their number, order and end values can be checked afterwards.
    const auto testes = TestaPadroes(CopiaAmostra(rede), ks, [&](int64_t feitas, int64_t total) {
        avancos.emplace_back(feitas, total);
    });
    ASSERT_TRUE(testes.has_value());
    ASSERT_EQ(testes->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ResultadoTeste sozinho = TestaPadroes(rede, ks[i]);
        EXPECT_EQ((*testes)[i].K, ks[i]);
        EXPECT_EQ((*testes)[i].Matriz, sozinho.Matriz);
        EXPECT_EQ((*testes)[i].VariantesCertas, sozinho.VariantesCertas);
    }
    // One report per pattern and K, rising to the whole: 5 x (1 + 20 + 1 + 190 + 1 + 1140).
    ASSERT_EQ(avancos.size(), 15u);
    EXPECT_TRUE(std::is_sorted(avancos.begin(), avancos.end()));
    // The first report comes after one pattern at K 1, which is the pattern itself plus its 20
    // variants, 21 readings. The total is already that of all three levels, 6765.
    EXPECT_EQ(avancos.front(), std::make_pair(int64_t{21}, int64_t{5 * 1353}));
    EXPECT_EQ(avancos.back(), std::make_pair(int64_t{5 * 1353}, int64_t{5 * 1353}));
}

TEST(TestePadroes, PedidoDeInterrupcaoTerminaNoPadraoSeguinteSemResultado) {
    const Rede rede = RedeTreinada(5);
    PedidoInterrupcao pedido;
    int relatos = 0;
    const int32_t ks[] = {3};
    const auto testes = TestaPadroes(
        CopiaAmostra(rede), ks,
        [&](int64_t, int64_t) {
            // The request is made inside the second of five possible reports, so the run still has
            // patterns left when it is asked to stop.
            if (++relatos == 2) pedido.Pede();
        },
        &pedido);
    // An interrupted run gives an empty optional instead of partial counts, and no third report
    // may follow the request.
    EXPECT_FALSE(testes.has_value());
    EXPECT_EQ(relatos, 2);
}

TEST(TestePadroes, RecusaKForaDe0A20ERedeSemTreinamento) {
    const Rede rede = RedeTreinada(2);
    EXPECT_THROW(TestaPadroes(rede, 21), ErroPrecondicao);
    EXPECT_THROW(TestaPadroes(rede, -1), ErroPrecondicao);
    // This network never got a DefineTreinamento, so the refusal comes from taking the sample,
    // before there is a K to check.
    EXPECT_THROW(CopiaAmostra(CriaRedeDeTeste({3}, 1)), ErroPrecondicao);
}

TEST(TestePadroes, CsvComPontoEVirgulaSobVirgulaDecimalEmUtf8) {
    const Rede rede = RedeTreinada(3);
    const int32_t ks[] = {1, 2};
    const std::vector<ResultadoTeste> testes = *TestaPadroes(CopiaAmostra(rede), ks);
    PastaTemporaria pasta;
    GravaCsvTestes(pasta / "virgula.csv", testes, ',');
    GravaCsvTestes(pasta / "ponto.csv", testes, '.');
    const std::string virgula = LeBytes(pasta / "virgula.csv");
    const std::string ponto = LeBytes(pasta / "ponto.csv");

    // Each K adds three columns after the first three, and its heading takes the singular for 1
    // cell and the plural for 2.
    const std::string cabecalho =
        "Padrão;Lido;Certo;Certas com 1 célula trocada;Variantes com 1 célula trocada;"
        "Acerto com 1 célula trocada (%);Certas com 2 células trocadas;Variantes com 2 "
        "células trocadas;Acerto com 2 células trocadas (%)\n";
    EXPECT_EQ(virgula.substr(0, cabecalho.size()), cabecalho);
    const ResultadoPadrao& um = testes[0].Padroes[1];
    const ResultadoPadrao& umCom2 = testes[1].Padroes[1];
    // The shares are rebuilt from the counts over the 20 and 190 variants of one pattern, with one
    // decimal: 17 of 20 would give 85,0. The long double factor keeps the division from being done
    // in integers.
    const std::string taxa = FormataFixo(100.0L * um.VariantesCertas / 20, 1, ',');
    const std::string taxa2 = FormataFixo(100.0L * umCom2.VariantesCertas / 190, 1, ',');
    const std::string linha = "1;" + um.Hexa + ";" + (um.Certo ? "sim" : "não") + ";" +
                              FormataInteiro(um.VariantesCertas) + ";20;" + taxa + ";" +
                              FormataInteiro(umCom2.VariantesCertas) + ";190;" + taxa2 + "\n";
    // The leading line break ties the expected text to the start of a row, so it can't match in
    // the middle of another one.
    EXPECT_NE(virgula.find("\n" + linha), std::string::npos) << virgula;

    std::string matriz =
        "\nMatriz de confusão com 2 células trocadas (linha: dígito "
        "desenhado / coluna: dígito lido)\nDesenhado;0;1;2;3;4;5;6;7;8;9;A;B;"
        "C;D;E;F\n";
    // Only the three stored patterns get a matrix row, though each row lists all the digits that
    // can be read.
    for (int d = 0; d < 3; ++d) {
        matriz += FormataInteiro(d);
        for (const int64_t contagem : testes[1].Matriz[d]) matriz += ";" + FormataInteiro(contagem);
        matriz += "\n";
    }
    EXPECT_EQ(virgula.substr(virgula.size() - matriz.size()), matriz) << virgula;

    // With the decimal point, the fields are separated by commas and the shares use the point.
    std::string esperado = virgula;
    // Decimal commas must become points before the semicolons become commas: 85,0;20 turns into
    // 85.0;20 and then 85.0,20. In the other order the new separators would become points as well.
    // It also needs texts that hold no comma of their own.
    std::replace(esperado.begin(), esperado.end(), ',', '.');
    std::replace(esperado.begin(), esperado.end(), ';', ',');
    EXPECT_EQ(ponto, esperado);
}

}  // namespace

// The chart's CSV: one row per network and K with the counts testar A-B prints, the drawings of
// each pattern and the sample's seed only where a sample was read; the decimal separator is the
// table's.
TEST(TestePadroes, CsvDosNiveisUmaLinhaPorRedeEK) {
    const auto nivel = [](int32_t k, bool amostrado, int64_t variantes, int64_t certas) {
        ResultadoTeste teste;
        teste.K = k;
        teste.Amostrado = amostrado;
        // Two patterns with one read right give the K 0 row its 2 drawings, 1 right and 50%.
        teste.Padroes.resize(2);
        teste.PadroesCertos = 1;
        teste.Variantes = variantes;
        teste.VariantesCertas = certas;
        return teste;
    };
    const std::vector<NiveisRede> redes = {
        {"sem ruído, semente 2", 5, {nivel(0, false, 0, 0), nivel(4, true, 10, 7)}},
        {"ruído 2", 5000, {nivel(4, false, 9690, 9000)}}};
    // A question mark is no usual decimal separator, so finding it in the shares proves that the
    // writer takes it from the table.
    TabelaCsv tabela("niveis.csv", '?');
    EscreveCsvNiveis(tabela, redes);
    // The first name is quoted because it contains the field separator. Drawings per pattern work
    // out as 10 / 2 = 5 and 9690 / 2 = 4845, and 9000 of 9690 rounds to 92?9. The seed stays empty
    // in the rows that weren't sampled.
    EXPECT_EQ(tabela.ObtemConteudo(),
              "Rede,Células trocadas,Desenhos lidos,Lidos certo,Acerto (%),Desenhos por padrão,"
              "Semente da amostra\n"
              "\"sem ruído, semente 2\",0,2,1,50?0,1,\n"
              "\"sem ruído, semente 2\",4,10,7,70?0,5,1904\n"
              "ruído 2,4,9690,9000,92?9,4845,\n");
}
