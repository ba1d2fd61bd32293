/*
 * Builds small networks and follows their weights from the draw to the matrices and back. A new
 * Rede has just its input and output layers; Conecta gives weight vectors to the nodes, MontaPesos
 * gathers them into one matrix for each pair of neighbouring layers, and DevolvePesos writes such
 * matrices back. Replacing a layer's nodes undoes the connection, and MontaPesos then throws until
 * Conecta runs again. Weights are compared exactly, which works because the networks compared are
 * drawn from fixed seeds.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "apoio/RedeDeTeste.h"
#include "model/UnitClasseRede.h"
#include "plataforma/Erros.h"

namespace {

// The default seed gives the same weights on each run, so a failure can be repeated. The network
// comes back already connected, ready for MontaPesos.
Rede CriaRede(const std::vector<int32_t>& ocultas, uint32_t semente = 1) {
    return CriaRedeDeTeste(ocultas, semente);
}

// Flattens the weights by matrix, then source node, then target node, so two networks of the same
// shape can be compared position by position. The network must be connected, or MontaPesos throws.
std::vector<long double> TodosOsPesos(const Rede& rede) {
    std::vector<long double> todos;
    // Pesos is a data member, so a temporary returned by MontaPesos stays alive for the whole
    // loop. Going through a getter that returns a reference would not guarantee that.
    for (const TMatrizDouble& matriz : rede.MontaPesos().Pesos)
        for (const TArrayDouble& linha : matriz)
            todos.insert(todos.end(), linha.begin(), linha.end());
    return todos;
}

TEST(Rede, NovaRedeTemSoCamadasDeEntradaESaidaSemPesos) {
    Rede rede("R1");
    EXPECT_EQ(rede.ObtemNumCamadasOcultas(), 0);
    EXPECT_FALSE(rede.EstaConectada());
    const Camada& entrada = rede.ObtemCamadaEntrada();
    const Camada& saida = rede.ObtemCamadaSaida();
    EXPECT_EQ(entrada.ObtemIdentificacao(), "C_ENT");
    EXPECT_EQ(saida.ObtemIdentificacao(), "C_SAI");
    ASSERT_EQ(entrada.ObtemNumNos(), 20);
    ASSERT_EQ(saida.ObtemNumNos(), 4);
    // Identifications count from 1 while indices count from 0: index 19 is "N20".
    EXPECT_EQ(entrada.ObtemNeuronio(0)->ObtemIdentificacao(), "N1");
    EXPECT_EQ(entrada.ObtemNeuronio(19)->ObtemIdentificacao(), "N20");
    EXPECT_EQ(saida.ObtemNeuronio(3)->ObtemIdentificacao(), "N4");
    // An unconnected node has no vector at all, rather than one filled with zeros; this is how
    // later tests tell the two states apart.
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(entrada.ObtemNeuronio(k)->ObtemPesos(), nullptr);
    EXPECT_EQ(rede.ObtemTreinamento(), nullptr);
    EXPECT_EQ(rede.ObtemClassificacao(), nullptr);
}

// The hidden layers {5} give a 20x5 and a 5x4 matrix. The second case puts a one-node layer
// between two of 20, so that swapped rows and columns would show.
TEST(Rede, MontaPesosDaFormaDasCamadas) {
    struct Caso {
        std::vector<int32_t> ocultas;
        TNosPorCamada nos;
    };
    for (const Caso& caso : {Caso{{5}, {20, 5, 4}}, Caso{{20, 1, 20, 3}, {20, 20, 1, 20, 3, 4}}}) {
        const Rede rede = CriaRede(caso.ocultas);
        const PesosMontados montados = rede.MontaPesos();
        EXPECT_EQ(montados.NumCamadas, static_cast<int32_t>(caso.nos.size()));
        EXPECT_EQ(montados.NosPorCamada, caso.nos);
        // One matrix fewer than there are layers. The assertion is fatal because the loop indexes
        // Pesos up to that count.
        ASSERT_EQ(montados.Pesos.size(), caso.nos.size() - 1);
        for (size_t t = 0; t + 1 < caso.nos.size(); ++t) {
            ASSERT_EQ(montados.Pesos[t].size(), static_cast<size_t>(caso.nos[t]));
            for (const TArrayDouble& linha : montados.Pesos[t])
                EXPECT_EQ(linha.size(), static_cast<size_t>(caso.nos[t + 1]));
        }
        // Row k of matrix t is node k's weight vector.
        const Neuronio* no = rede.ObtemCamadaOculta(0)->ObtemNeuronio(2 % caso.ocultas[0]);
        // Matrix 0 leaves the input layer, so hidden layer 0 owns the rows of matrix 1. The
        // remainder keeps the node index inside layers of fewer than three nodes.
        EXPECT_EQ(montados.Pesos[1][2 % caso.ocultas[0]], no->ObtemPesos()->ObtemValores());
        EXPECT_EQ(montados.Pesos[0][7],
                  rede.ObtemCamadaEntrada().ObtemNeuronio(7)->ObtemPesos()->ObtemValores());
    }
}

TEST(Rede, DevolvePesosGravaCadaPesoNoSeuNo) {
    Rede rede = CriaRede({3, 2});
    const std::vector<long double> antes = TodosOsPesos(rede);
    // Writing back what was just read must change nothing, which would fail if the two methods
    // ordered nodes or layers differently.
    rede.DevolvePesos(rede.MontaPesos().Pesos);
    EXPECT_EQ(TodosOsPesos(rede), antes);

    // Both values are exact in binary, so the comparisons below need no tolerance.
    PesosMontados montados = rede.MontaPesos();
    montados.Pesos[1][2][1] = 0.125L;  // from node 3 of layer C1 to node 2 of layer C2
    montados.Pesos[2][1][3] = -7.5L;   // from node 2 of layer C2 to output node 4
    rede.DevolvePesos(montados.Pesos);
    EXPECT_EQ(rede.ObtemCamadaOculta(0)->ObtemNeuronio(2)->ObtemPesos()->ObtemValores()[1], 0.125L);
    EXPECT_EQ(rede.ObtemCamadaOculta(1)->ObtemNeuronio(1)->ObtemPesos()->ObtemValores()[3], -7.5L);

    TPesosRede errados = montados.Pesos;
    // Matrix 1 now has two rows for a layer of three nodes, and a wrong shape is refused with an
    // exception.
    errados[1].pop_back();
    EXPECT_THROW(rede.DevolvePesos(errados), ErroPrecondicao);
}

TEST(Rede, ConectaDaPesosAleatoriosDistintosEmZeroAUm) {
    const Rede rede = CriaRede({20, 7});
    const std::vector<long double> pesos = TodosOsPesos(rede);
    // 400 + 140 + 28 = 568 weights, one for each pair of nodes in neighbouring layers.
    ASSERT_EQ(pesos.size(), 20u * 20 + 20 * 7 + 7 * 4);
    for (long double peso : pesos) {
        EXPECT_GE(peso, 0.0L);
        EXPECT_LT(peso, 1.0L);
    }
    // Every vector is drawn in sequence from one generator: no two nodes share their weights,
    // which a clock reseeded per vector gave whenever the clock had not moved.
    std::set<TArrayDouble> vetores;
    for (const TMatrizDouble& matriz : rede.MontaPesos().Pesos)
        for (const TArrayDouble& linha : matriz) vetores.insert(linha);
    // A set drops equal rows, so 47 entries mean that the 47 source nodes have 47 different
    // vectors.
    EXPECT_EQ(vetores.size(), 20u + 20 + 7);
    // A weight belongs to the node it leaves, so output nodes have none even in a connected
    // network.
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(rede.ObtemCamadaSaida().ObtemNeuronio(k)->ObtemPesos(), nullptr);
}

TEST(Rede, SementeFixaRepeteOsPesosEmQualquerLinhaDeExecucao) {
    const std::vector<long double> referencia = TodosOsPesos(CriaRede({10}, 42));
    // Shows that the seed matters; otherwise the equalities below would hold for a generator that
    // ignored it.
    EXPECT_NE(TodosOsPesos(CriaRede({10}, 43)), referencia);
    // Independent states side by side on threads draw exactly what one alone draws.
    std::vector<std::vector<long double>> resultados(8);
    std::vector<std::thread> linhas;
    // The vector already has its eight elements and does not grow, so the captured references stay
    // valid and each thread writes to an element of its own.
    for (auto& resultado : resultados)
        linhas.emplace_back([&resultado] { resultado = TodosOsPesos(CriaRede({10}, 42)); });
    // Must come before the results are read, and a std::thread destroyed while still joinable ends
    // the program.
    for (auto& linha : linhas) linha.join();
    for (const auto& resultado : resultados) EXPECT_EQ(resultado, referencia);
    // Two clock-seeded sources differ.
    EXPECT_NE(FonteAleatoria().Proximo(), FonteAleatoria().Proximo());
}

TEST(Rede, RedefinirNosSubstituiACamadaEReconectarTrocaTodosOsPesos) {
    Rede rede = CriaRede({4, 7, 3});
    const std::vector<long double> antes = TodosOsPesos(rede);
    const Neuronio* noAntigo = rede.ObtemCamadaOculta(1)->ObtemNeuronio(0);
    // The count comes first, then the index of the layer. Asking for the same 7 nodes still
    // replaces them and drops their weights.
    rede.DefineNosCamadaOculta(7, 1);
    EXPECT_NE(rede.ObtemCamadaOculta(1)->ObtemNeuronio(0), noAntigo);
    for (int32_t k = 0; k < 7; ++k) {
        EXPECT_EQ(rede.ObtemCamadaOculta(1)->ObtemNeuronio(k)->ObtemPesos(), nullptr);
        EXPECT_EQ(rede.ObtemCamadaOculta(1)->ObtemNeuronio(k)->ObtemIdentificacao(),
                  "N" + std::to_string(k + 1));
    }
    // One layer without weights is enough for the whole network to count as unconnected.
    EXPECT_FALSE(rede.EstaConectada());
    EXPECT_THROW(rede.MontaPesos(), ErroPrecondicao);
    rede.Conecta();
    EXPECT_TRUE(rede.EstaConectada());
    const std::vector<long double> depois = TodosOsPesos(rede);
    ASSERT_EQ(depois.size(), antes.size());
    // Layers that were not touched get new weights too. The generator goes on from where it stood:
    // a restart from the seed would repeat the old 141 values.
    for (size_t i = 0; i < antes.size(); ++i) EXPECT_NE(depois[i], antes[i]) << i;
}

TEST(Rede, MenosCamadasLiberaAsCortadasEManteAsRestantes) {
    Rede rede = CriaRede({4, 5, 6});
    const Camada* primeira = rede.ObtemCamadaOculta(0);
    // The first argument must equal the network's own identification, so this test depends on
    // CriaRedeDeTeste naming its networks "teste".
    ASSERT_TRUE(rede.DefineNumCamadasOcultas("teste", 2));
    EXPECT_EQ(rede.ObtemNumCamadasOcultas(), 2);
    // The same address as before: a layer that survives the cut is kept, not rebuilt.
    EXPECT_EQ(rede.ObtemCamadaOculta(0), primeira);
    // The topology panel then recreates the layers empty.
    rede.CriaCamadaOculta("C1", 0);
    rede.CriaCamadaOculta("C2", 1);
    EXPECT_EQ(rede.ObtemCamadaOculta(1)->ObtemIdentificacao(), "C2");
    EXPECT_EQ(rede.ObtemCamadaOculta(1)->ObtemNumNos(), 0);
    EXPECT_FALSE(rede.EstaConectada());
    // Layers with no nodes cannot be connected, so their nodes must be defined first.
    EXPECT_THROW(rede.Conecta(), ErroPrecondicao);
}

TEST(Rede, IdentificacaoAlheiaMostraErroENaoMudaNada) {
    std::vector<std::string> mensagens;
    // The third argument receives the error texts. It holds a reference to mensagens, which is
    // declared first and so outlives the network.
    Rede rede("Rede", std::make_shared<FonteAleatoria>(1),
              [&mensagens](const std::string& texto) { mensagens.push_back(texto); });
    ASSERT_TRUE(rede.DefineNumCamadasOcultas("Rede", 2));
    EXPECT_FALSE(rede.DefineNumCamadasOcultas("rede", 3));  // the comparison is case-sensitive
    // Exactly one message: the accepted call before it reported nothing.
    EXPECT_EQ(mensagens, std::vector<std::string>{"Erro - Rede Inválida!"});
    EXPECT_EQ(rede.ObtemNumCamadasOcultas(), 2);
}

TEST(Rede, AtribuiPesosCriaOVetorComAContagemDada) {
    Neuronio no("N1");
    const TArrayDouble valores{0.5L, -1.25L, 3, 0, 1e-30L, 7, 99};  // an extra value is ignored
    no.AtribuiPesos(6, valores);
    ASSERT_NE(no.ObtemPesos(), nullptr);
    EXPECT_EQ(no.ObtemPesos()->ObtemValores(), TArrayDouble(valores.begin(), valores.begin() + 6));
    // A node that has weights keeps its count.
    no.AtribuiPesos(2, TArrayDouble(7, 1.0L));
    EXPECT_EQ(no.ObtemPesos()->ObtemQuantidade(), 6);
    EXPECT_EQ(no.ObtemPesos()->ObtemValores(), TArrayDouble(6, 1.0L));
}

}  // namespace
