// The topology panel: identification, hidden layers, node counts and the enabling chain.

#include "tests/ui/JanelaTeste.h"

namespace {

using Topologia = JanelaTeste;

// Fixture for the tests of what opens and closes as the network becomes connected or loses its
// connection. EsperaDependentes takes one flag for the whole group because these controls change
// state together: all open once every hidden layer has a node count, all closed as soon as one
// lacks it. Cells 21 and 40 are the two ends of the classification grid. A failure names the
// control by its object name.
class Cadeia : public JanelaTeste {
  protected:
    // Whether the save item, the five parameter controls and the classification panel are open.
    void EsperaDependentes(bool abertos) {
        EXPECT_EQ(Menu("MnuSalvar")->isEnabled(), abertos);
        for (QWidget* controle : std::initializer_list<QWidget*>{
                 Lista("CBNum_Padrao"), Lista("CBMomento"), Lista("CBAprendizado"),
                 Lista("CBTx_Erro"), Caixa("TxtNum_Rod"), Botao("BtnClass"), Celula(21),
                 Celula(40)})
            EXPECT_EQ(controle->isEnabled(), abertos) << controle->objectName().toStdString();
    }
};

TEST_F(Topologia, IdentificacaoVaziaPintaDeVermelhoSemCriarRede) {
    Clica("BtnId_Rede");
    EXPECT_EQ(Caixa("TxtId_Rede")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_FALSE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    EXPECT_EQ(Janela->ObtemRedeAtual(), nullptr);
    // An empty name is reported by the red field alone, with no dialog.
    EXPECT_TRUE(Dialogos.Chamadas.empty());

    Digita("TxtId_Rede", " ");  // blanks count as a name
    Clica("BtnId_Rede");
    EXPECT_NE(Caixa("TxtId_Rede")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_TRUE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    // Once accepted, the name is locked and the layer choice opens; the network already exists,
    // but with no hidden layer, so the node lists stay closed.
    EXPECT_FALSE(Caixa("TxtId_Rede")->isEnabled());
    EXPECT_EQ(Caixa("TxtId_Rede")->text(), " ");
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), " ");
    EXPECT_EQ(RedeAtual().ObtemNumCamadasOcultas(), 0);
    for (const char* lista : {"Nos1", "Nos2", "Nos3", "Nos4"})
        EXPECT_FALSE(Lista(lista)->isEnabled()) << lista;
}

TEST_F(Topologia, IdentificacaoQueOsArquivosNaoGuardamERecusadaComMensagem) {
    Digita("TxtId_Rede", QString::fromUtf8("Rede ā"));
    Clica("BtnId_Rede");
    EXPECT_EQ(Caixa("TxtId_Rede")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_FALSE(Controle<QGroupBox>("CamadasNos")->isEnabled());
    // The field stays open so that the name can be corrected, and no network is created. Unlike
    // the empty name, this refusal brings a message, which quotes the offending character.
    EXPECT_TRUE(Caixa("TxtId_Rede")->isEnabled());
    EXPECT_EQ(Janela->ObtemRedeAtual(), nullptr);
    const auto mensagens = Dialogos.Textos(DialogosRoteiro::Tipo::Mensagem);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(mensagens[0].contains(QString::fromUtf8("\"ā\""))) << mensagens[0].toStdString();

    // Accented letters that Windows-1252 holds are accepted.
    Digita("TxtId_Rede", QString::fromUtf8("Reconhecimento ç ã é"));
    Clica("BtnId_Rede");
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "Reconhecimento ç ã é");
}

TEST_F(Cadeia, DuasCamadasUmaListaDepoisAOutra) {
    Digita("TxtId_Rede", "R1");
    Clica("BtnId_Rede");
    Clica(Radio(2));
    EXPECT_TRUE(Lista("Nos1")->isEnabled());
    EXPECT_TRUE(Lista("Nos2")->isEnabled());
    EXPECT_FALSE(Lista("Nos3")->isEnabled());
    EXPECT_FALSE(Lista("Nos4")->isEnabled());
    ASSERT_EQ(RedeAtual().ObtemNumCamadasOcultas(), 2);
    // Layers are indexed from 0 but named from 1, so index 1 is "C2".
    EXPECT_EQ(RedeAtual().ObtemCamadaOculta(1)->ObtemIdentificacao(), "C2");

    Escolhe("Nos1", 4);  // "5"
    // The second layer still has no nodes, so one chosen count out of two does not connect the
    // network.
    EXPECT_FALSE(Janela->ValidaLigacao());
    EXPECT_FALSE(RedeAtual().EstaConectada());
    EsperaDependentes(false);

    Escolhe("Nos2", 2);  // "3"
    EXPECT_TRUE(RedeAtual().EstaConectada());
    const PesosMontados pesos = RedeAtual().MontaPesos();
    // The hidden counts sit between the fixed 20 inputs and 4 outputs; list index 4 stands for 5
    // nodes and index 2 for 3.
    EXPECT_EQ(pesos.NosPorCamada, (TNosPorCamada{20, 5, 3, 4}));
    EsperaDependentes(true);
}

TEST_F(Cadeia, OutraContagemDeCamadasVoltaAoEstadoEmCamadas) {
    CriaRede("R1", {4, 5, 6});
    ASSERT_TRUE(RedeAtual().EstaConectada());
    DefineParametros(2, "0,5", "0,5", "1", "10");
    ASSERT_TRUE(Lista("CBPadrao")->isEnabled());

    Clica(Radio(2));
    // All four selections are cleared, including those of the two lists that remain open.
    for (const char* lista : {"Nos1", "Nos2", "Nos3", "Nos4"})
        EXPECT_EQ(Lista(lista)->currentIndex(), -1) << lista;
    EXPECT_TRUE(Lista("Nos2")->isEnabled());
    EXPECT_FALSE(Lista("Nos3")->isEnabled());
    EXPECT_FALSE(Lista("Nos4")->isEnabled());
    ASSERT_EQ(RedeAtual().ObtemNumCamadasOcultas(), 2);
    EXPECT_EQ(RedeAtual().ObtemCamadaOculta(0)->ObtemIdentificacao(), "C1");
    // The layers start again from zero nodes; the earlier 4 and 5 are not carried over.
    EXPECT_EQ(RedeAtual().ObtemCamadaOculta(0)->ObtemNumNos(), 0);
    EXPECT_EQ(RedeAtual().ObtemCamadaOculta(1)->ObtemNumNos(), 0);
    EsperaDependentes(false);
    // The parameter controls keep what they show, and so does the network.
    EXPECT_EQ(Lista("CBNum_Padrao")->currentIndex(), 1);
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "10");
    EXPECT_EQ(RedeAtual().ObtemTreinamento()->ObtemNumRodadas(), 10);

    // Back to complete: the parameters survived.
    Escolhe("Nos1", 0);
    // This second count completes the connection, which reopens the dependent controls without any
    // parameter being entered again.
    Escolhe("Nos2", 0);
    EsperaDependentes(true);
    EXPECT_EQ(RedeAtual().ObtemTreinamento()->ObtemNumPadroes(), 2);
}

TEST_F(Cadeia, MesmaContagemDeNovoSorteiaPesosNovos) {
    CriaRede("R1", {7});
    // A copy, so that the comparison below is against the weights as they were before the choice.
    const TPesosRede antes = RedeAtual().MontaPesos().Pesos;
    Escolhe("Nos1", 6);  // "7" again
    EXPECT_TRUE(RedeAtual().EstaConectada());
    // Choosing from the list rebuilds the connection even when the count is unchanged, so the
    // former weights are lost.
    EXPECT_NE(RedeAtual().MontaPesos().Pesos, antes);
}

TEST_F(Cadeia, CliqueNoRadioJaEscolhidoNaoMudaNada) {
    CriaRede("R1", {7});
    const TPesosRede antes = RedeAtual().MontaPesos().Pesos;
    // Clicking a checked radio button leaves it checked, so the layers are not rebuilt and the
    // weights must stay identical, unlike a repeated choice in a node list.
    Clica(Radio(1));
    EXPECT_EQ(Lista("Nos1")->currentIndex(), 6);
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, antes);
    EsperaDependentes(true);
}

TEST_F(Cadeia, RadioEscolhidoPeloProgramaRodaSeuClique) {
    Digita("TxtId_Rede", "R1");
    Clica("BtnId_Rede");
    // setChecked emits toggled but not clicked, so the layer setup has to react to the change of
    // state and not only to a mouse click.
    Radio(3)->setChecked(true);
    EXPECT_EQ(RedeAtual().ObtemNumCamadasOcultas(), 3);
    EXPECT_TRUE(Lista("Nos3")->isEnabled());
    EXPECT_FALSE(Lista("Nos4")->isEnabled());
    // A selection set by the program runs no choice handler.
    Lista("Nos1")->setCurrentIndex(2);
    // The list now shows its third entry while the layer still has no nodes: only a choice made
    // through the handler reaches the network.
    EXPECT_EQ(RedeAtual().ObtemCamadaOculta(0)->ObtemNumNos(), 0);
}

TEST_F(Cadeia, OkDeNovoComRedeCompletaComecaRedeNovaComOPainelAlinhado) {
    CriaRede("R1", {5});
    DefineParametros(3, "0,9", "0,1", "Desativado", "40");
    AssociaDigitos(3);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    Escolhe("CBPadrao", 1);
    ASSERT_TRUE(Botao("BtnAssociar")->isEnabled());
    // Kept only to compare addresses; it must not be dereferenced after the click below replaces
    // the network.
    const Rede* anterior = Janela->ObtemRedeAtual();

    Clica("BtnId_Rede");
    ASSERT_NE(Janela->ObtemRedeAtual(), anterior);
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "R1");
    EXPECT_EQ(RedeAtual().ObtemNumCamadasOcultas(), 0);
    // No radio button may stay checked, or the panel would show a layer count that the new
    // network, with none, does not have.
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Radio(k)->isChecked()) << k;
    for (const char* lista : {"Nos1", "Nos2", "Nos3", "Nos4"}) {
        EXPECT_FALSE(Lista(lista)->isEnabled()) << lista;
        EXPECT_EQ(Lista(lista)->currentIndex(), -1) << lista;
    }
    EsperaDependentes(false);
    // The new network holds what the panel shows, and no pattern yet.
    const Treinamento* treino = RedeAtual().ObtemTreinamento();
    ASSERT_NE(treino, nullptr);
    EXPECT_EQ(treino->ObtemNumPadroes(), 3);
    EXPECT_EQ(treino->ObtemNumRodadas(), 40);
    EXPECT_DOUBLE_EQ(treino->ObtemMomento(), 0.9);
    EXPECT_DOUBLE_EQ(treino->ObtemAprendizado(), 0.1);
    // "Desativado" in the error list is stored as a rate of 0.
    EXPECT_DOUBLE_EQ(treino->ObtemTaxaErro(), 0);
    EXPECT_EQ(treino->ObtemPadraoGuardado(0), nullptr);
    EXPECT_EQ(Lista("CBPadrao")->count(), 3);
    // The list offers the three patterns but selects none, which is why "BtnAssociar" is closed
    // again.
    EXPECT_EQ(Lista("CBPadrao")->currentIndex(), -1);
    EXPECT_FALSE(Botao("BtnAssociar")->isEnabled());
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());

    // The patterns go into the new network, and "Treinar" waits for its connection.
    Clica(Radio(1));
    AssociaDigitos(3);
    // Patterns can be stored before the node counts are chosen, but they alone do not open
    // training; the single layer's count, chosen next, does.
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Escolhe("Nos1", 3);
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(Cadeia, TreinarSoComARedeLigada) {
    CriaRede("R1", {5});
    DefineParametros(1, "0", "0,5", "1", "3");
    AssociaDigitos(1);
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    // Changing the layer count drops the connection but not the stored pattern: training reopens
    // below after both counts are chosen, with no new association.
    Clica(Radio(2));
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Escolhe("Nos1", 1);
    // One of the two layers is still without nodes, so training remains closed.
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
    Escolhe("Nos2", 1);
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
}

}  // namespace
