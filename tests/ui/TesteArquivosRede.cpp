// The network file commands of the menu: a network saved and loaded through the dialogs, the name
// proposed for it, and the bad network files.

#include <filesystem>

#include "arquivos/ArquivoRede.h"
#include "plataforma/TextoNumero.h"
#include "tests/ui/ArquivosJanela.h"

namespace {

// Loads a filed network with hidden layers of 5 and 3 nodes over a complete session with four
// layers of 2, then checks the panel, the weights and the training set in turn. The two topologies
// differ in layer count and in node counts, so state left over from R1 would show.
TEST_F(Arquivos, RedeCarregadaSobreOutraCompletaVoltaComTopologiaEPesosDoArquivo) {
    GravaRede(Pasta / "arquivada.Rede", {5, 3});
    // Read by the core reader, without the window, to give the weights the loaded network must
    // match.
    const DescricaoRede arquivo = LeRede(ArquivoEntrada::Abre(Pasta / "arquivada.Rede"));
    CriaRede("R1", {2, 2, 2, 2});
    DefineParametros(3, "0,9", "0,1", "Desativado", "40");
    AssociaDigitos(3);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    // Kept only to compare addresses after the load; the old network may be gone by then, so
    // nothing may read through this pointer.
    const Rede* anterior = Janela->ObtemRedeAtual();

    Responde("arquivada.Rede");
    Aciona("MnuCarregar");
    // The streamed text is evaluated only when the assertion fails, so index 0 is not taken on an
    // empty list.
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty())
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(Dialogos.Chamadas.back().Texto, "Arquivo de Rede (*.Rede)");
    ASSERT_NE(Janela->ObtemRedeAtual(), anterior);

    // The topology panel as its own actions leave it for the file's two layers.
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "Arquivada");
    EXPECT_EQ(Caixa("TxtId_Rede")->text(), "Arquivada");
    EXPECT_FALSE(Caixa("TxtId_Rede")->isEnabled());
    EXPECT_NE(Caixa("TxtId_Rede")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Radio(k)->isChecked(), k == 2) << k;
    // Item is the expected index in a node list, one less than the nodes of the layer: 5 nodes
    // give item 4, 3 nodes give item 2. A layer the file lacks has its list disabled, with no
    // selection (-1).
    const struct {
        const char* Nome;
        bool Ativa;
        int Item;
    } listas[] = {{"Nos1", true, 4}, {"Nos2", true, 2}, {"Nos3", false, -1}, {"Nos4", false, -1}};
    for (const auto& lista : listas) {
        EXPECT_EQ(Lista(lista.Nome)->isEnabled(), lista.Ativa) << lista.Nome;
        EXPECT_EQ(Lista(lista.Nome)->currentIndex(), lista.Item) << lista.Nome;
    }
    EXPECT_EQ(Janela->focusWidget(), Lista("Nos1"));

    // Exactly the file's weights: loading draws no random ones.
    const PesosMontados pesos = RedeAtual().MontaPesos();
    EXPECT_EQ(pesos.NosPorCamada, (TNosPorCamada{20, 5, 3, 4}));
    EXPECT_TRUE(pesos.Pesos == arquivo.Pesos);

    // Saving, the training controls and classifying open; the new network holds what the
    // parameter panel shows, and no pattern yet.
    EXPECT_TRUE(Menu("MnuSalvar")->isEnabled());
    // The explicit QWidget* element type lets different kinds of widget share one loop; bare
    // braces holding different pointer types would not deduce.
    for (QWidget* controle : std::initializer_list<QWidget*>{
             Lista("CBNum_Padrao"), Lista("CBMomento"), Lista("CBAprendizado"), Lista("CBTx_Erro"),
             Caixa("TxtNum_Rod"), Botao("BtnClass"), Celula(21)})
        EXPECT_TRUE(controle->isEnabled()) << controle->objectName().toStdString();
    EXPECT_EQ(Lista("CBMomento")->currentText(), "0,9");
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "40");
    EXPECT_EQ(Treino().ObtemNumPadroes(), 3);
    EXPECT_EQ(Treino().ObtemNumRodadas(), 40);
    EXPECT_DOUBLE_EQ(Treino().ObtemMomento(), 0.9);
    EXPECT_DOUBLE_EQ(Treino().ObtemAprendizado(), 0.1);
    EXPECT_EQ(Treino().ObtemTaxaErro(), 0);
    // The count of 3 comes from the panel, but the digits associated before the load are gone, so
    // training, possible before it, is off again.
    EXPECT_EQ(Treino().ObtemPadraoGuardado(0), nullptr);
    EXPECT_EQ(Lista("CBPadrao")->count(), 3);
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());

    // Saved again, the network writes the file it was read from, byte for byte.
    Responde("de novo");
    Aciona("MnuSalvar");
    EXPECT_EQ(LeBytes(Pasta / "de novo.Rede"), LeBytes(Pasta / "arquivada.Rede"));
}

// Trains, saves, replaces the topology, loads, and compares each weight by its printed text, since
// the exact doubles are not expected to survive the file.
TEST_F(Arquivos, RedeSalvaPelaJanelaVoltaComOsPesosEm15Algarismos) {
    CriaRede("R1", {6});
    // A trained network: its weights carry more digits than the file keeps.
    DefineParametros(2, "0,9", "0,5", "Desativado", "5");
    AssociaDigitos(2);
    Clica("BtnTreinar");
    // Held by value, so the trained weights outlive the network that the steps below replace.
    const TPesosRede treinados = RedeAtual().MontaPesos().Pesos;

    Responde("r1");
    Aciona("MnuSalvar");
    const DialogosRoteiro::Chamada& salvar = Dialogos.Chamadas.back();
    EXPECT_EQ(salvar.Qual, Tipo::Salvar);
    EXPECT_EQ(salvar.Texto, "Arquivo de Rede (*.Rede)");
    EXPECT_EQ(salvar.Extensao, ".Rede");
    EXPECT_EQ(salvar.NomeProposto, "R1");
    ASSERT_TRUE(std::filesystem::exists(Pasta / "r1.Rede"));

    Clica("BtnId_Rede");
    Clica(Radio(1));
    // Item 2 means 3 nodes, so neither the topology nor the weights checked below can be leftovers
    // of the 6-node network.
    Escolhe("Nos1", 2);
    Responde("r1.Rede");
    Aciona("MnuCarregar");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    const TPesosRede lidos = RedeAtual().MontaPesos().Pesos;
    // The loops index treinados by the sizes of lidos, so a different layer count must stop the
    // test here.
    ASSERT_EQ(lidos.size(), treinados.size());
    int diferentesNos18 = 0;
    for (std::size_t t = 0; t < lidos.size(); ++t)
        for (std::size_t k = 0; k < lidos[t].size(); ++k)
            for (std::size_t j = 0; j < lidos[t][k].size(); ++j) {
                // Two doubles that differ only beyond the 15th digit can print alike; the exact
                // comparison below counts those.
                EXPECT_EQ(FormataGeral(lidos[t][k][j], ','), FormataGeral(treinados[t][k][j], ','))
                    << t << " " << k << " " << j;
                if (lidos[t][k][j] != treinados[t][k][j]) ++diferentesNos18;
            }
    // The check above compares 15 digits of weights that really have more.
    EXPECT_GT(diferentesNos18, 0);
    EXPECT_EQ(Lista("Nos1")->currentIndex(), 5);
}

// Slashes and backslashes become "_", while a colon, spaces and inner dots stay. A name made only
// of dots has each dot replaced, so ".." gives "__" but "../fora" keeps its dots as ".._fora".
TEST_F(Arquivos, NomePropostoEAIdentificacaoSemPastas) {
    const struct {
        const char* Identificacao;
        const char* Proposto;
    } casos[] = {{"R1", "R1"}, {"a/b", "a_b"},          {"../fora", ".._fora"},    {"..", "__"},
                 {".", "_"},   {"c:\\rede", "c:_rede"}, {"rede 1.v2", "rede 1.v2"}};
    for (const auto& caso : casos) {
        CriaJanela(',');
        CriaRede(caso.Identificacao, {1});
        Aciona("MnuSalvar");
        // No answer is queued, so the save dialog is cancelled and stays the only call; each case
        // needs a record that starts empty with its new window.
        ASSERT_EQ(Dialogos.Chamadas.size(), 1u) << caso.Identificacao;
        EXPECT_EQ(Dialogos.Chamadas[0].NomeProposto, caso.Proposto) << caso.Identificacao;
    }
}

// In each case the first function spoils the text of a good file and the second opens the file
// with the core reader. The file that does not exist has no text to spoil, hence nullptr.
INSTANTIATE_TEST_SUITE_P(
    Janela, ArquivoMalFormado,
    ::testing::Values(
        CasoMalFormado{"RedeSemCamadasOcultas", "MnuCarregar", "zero.Rede",
                       [](const std::string& bom) {
                           return TrocaLinha(bom, 2, "N\xfamero de Camadas Ocultas: 0");
                       },
                       [](const std::string& n) { LeRede(ArquivoEntrada::Abre(n)); }},
        CasoMalFormado{"RedeCortadaNoMeio", "MnuCarregar", "cortada.Rede",
                       [](const std::string& bom) { return bom.substr(0, bom.size() / 2); },
                       [](const std::string& n) { LeRede(ArquivoEntrada::Abre(n)); }},
        CasoMalFormado{"RedeComPesoQueNaoENumero", "MnuCarregar", "peso.Rede",
                       [](const std::string& bom) { return TrocaLinha(bom, 8, "0,5 abc 0,25 "); },
                       [](const std::string& n) { LeRede(ArquivoEntrada::Abre(n)); }},
        CasoMalFormado{"RedeQueNaoExiste", "MnuCarregar", "nenhuma.Rede", nullptr,
                       [](const std::string& n) { LeRede(ArquivoEntrada::Abre(n)); }}),
    [](const auto& info) { return std::string(info.param.Nome); });

}  // namespace
