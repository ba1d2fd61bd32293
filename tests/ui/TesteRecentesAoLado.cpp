// A network chosen in "Recentes" offers, in the same step, the training parameters and the
// patterns saved beside it under its name, loaded as their menu commands load them: a refused
// part changes nothing and says why.

#include <QMenu>

#include "tests/ui/ArquivosJanela.h"

namespace {

class RecentesAoLado : public Arquivos {
  protected:
    // R1 with three patterns, saved as R1.Rede, R1.Treino and R1.Padrao; then the program starts
    // again, with R1 first in "Recentes".
    void GravaOsTres() {
        CriaSessaoCompleta();
        for (const auto& [nome, menu] :
             {std::pair{"R1.Rede", "MnuSalvar"}, std::pair{"R1.Treino", "MnuSalvarTrei"},
              std::pair{"R1.Padrao", "MnuSalvarPadrao"}}) {
            Responde(nome);
            Aciona(menu);
        }
        Padroes = {Guardado(0), Guardado(1), Guardado(2)};
        ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
        CriaJanela(',');
    }
    void EscolheRecente(std::optional<bool> resposta) {
        if (resposta) Dialogos.Respostas.push_back(*resposta);
        Aciona("MnuRecente1");
    }

    std::vector<TEntrada> Padroes;  // as saved
};

TEST_F(RecentesAoLado, SimCarregaARedeOTreinoEOsPadroesNumPasso) {
    GravaOsTres();
    EscolheRecente(true);
    ASSERT_EQ(Dialogos.Textos(Tipo::Pergunta),
              std::vector<QString>{QString::fromUtf8(
                  "Ao lado de R1.Rede estão R1.Treino e R1.Padrao.\nCarregá-los também?")});
    EXPECT_TRUE(Dialogos.Textos(Tipo::Mensagem).empty());
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "R1");
    EXPECT_EQ(Lista("CBNum_Padrao")->currentText(), "3");
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), "40");
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Guardado(i), Padroes[i]) << i;
    EXPECT_TRUE(Botao("BtnTreinar")->isEnabled());
    // No file dialog: every file came from beside the network.
    for (const auto& chamada : Dialogos.Chamadas) EXPECT_NE(chamada.Qual, Tipo::Abrir);
}

TEST_F(RecentesAoLado, NaoCarregaSoARede) {
    GravaOsTres();
    EscolheRecente(false);
    EXPECT_EQ(Dialogos.Textos(Tipo::Pergunta).size(), 1u);
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "R1");
    EXPECT_EQ(RedeAtual().ObtemTreinamento(), nullptr);
    EXPECT_EQ(Lista("CBNum_Padrao")->currentIndex(), -1);
    EXPECT_FALSE(Botao("BtnTreinar")->isEnabled());
}

TEST_F(RecentesAoLado, SemArquivosAoLadoNadaPergunta) {
    GravaOsTres();
    std::filesystem::remove(Pasta / "R1.Treino");
    std::filesystem::remove(Pasta / "R1.Padrao");
    EscolheRecente(std::nullopt);
    EXPECT_TRUE(Dialogos.Chamadas.empty());
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "R1");
}

TEST_F(RecentesAoLado, SoOsPadroesAoLadoPerguntaPorEles) {
    GravaOsTres();
    std::filesystem::remove(Pasta / "R1.Treino");
    EscolheRecente(true);
    EXPECT_EQ(Dialogos.Textos(Tipo::Pergunta),
              std::vector<QString>{
                  QString::fromUtf8("Ao lado de R1.Rede está R1.Padrao.\nCarregá-lo também?")});
    // Patterns need the training parameters first, as "Carregar..." of "Padrão" says.
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              std::vector<QString>{"Defina o Treinamento da Rede Primeiro"});
    EXPECT_EQ(RedeAtual().ObtemTreinamento(), nullptr);
}

TEST_F(RecentesAoLado, TreinoRecusadoNaoMudaNadaEDizPorQueOsPadroesFicaram) {
    GravaOsTres();
    const std::string treino = Pasta / "R1.Treino";
    GravaBytes(treino, TrocaLinha(LeBytes(treino), 3, "Momento: abc"));
    EscolheRecente(true);
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 1u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[0].contains("R1.Treino"))
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem),
              std::vector<QString>{QString::fromUtf8("R1.Padrao não foi carregado: os padrões "
                                                     "seguem os parâmetros de R1.Treino, que foi "
                                                     "recusado.")});
    // The network is loaded; of the parameters and the patterns, nothing.
    EXPECT_EQ(RedeAtual().ObtemIdentificacao(), "R1");
    EXPECT_EQ(RedeAtual().ObtemTreinamento(), nullptr);
    EXPECT_EQ(Lista("CBNum_Padrao")->currentIndex(), -1);
    EXPECT_TRUE(Caixa("TxtNum_Rod")->text().isEmpty());
}

}  // namespace
