// "Curva de Erro" and "Semente dos Pesos...": the curves of a network's runs, their export, and
// new weights from a seed that is always known and can be fixed.

#include <QAbstractAxis>
#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "apoio/PastaTemporaria.h"
#include "learning/HistoricoCurvas.h"
#include "lote/Argumentos.h"
#include "lote/Passos.h"
#include "tests/ui/JanelaTeste.h"
#include "ui/Ajuda.h"
#include "ui/DialogoSemente.h"
#include "ui/JanelaCurva.h"

namespace {

class CurvaJanela : public JanelaTeste {
  protected:
    // Answers "Semente dos Pesos..." with the fixed seed `fixa` or, without one, "Aleatória",
    // after reading the last seed it shows into `ultima`.
    void EscolheSemente(std::optional<uint32_t> fixa, QString* ultima = nullptr) {
        bool respondido = false;
        QTimer::singleShot(0, Janela.get(), [&] {
            auto* dialogo = qobject_cast<DialogoSemente*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            if (ultima)
                *ultima = dialogo->findChild<QLabel*>(QStringLiteral("UltimaSemente"))->text();
            if (fixa) {
                dialogo->findChild<QRadioButton*>(QStringLiteral("SementeFixa"))->click();
                dialogo->findChild<QSpinBox*>(QStringLiteral("NumeroSemente"))
                    ->setValue(static_cast<int>(*fixa));
            } else {
                dialogo->findChild<QRadioButton*>(QStringLiteral("SementeAleatoria"))->click();
            }
            dialogo->accept();
            respondido = true;
        });
        Menu("MnuSementePesos")->trigger();
        EXPECT_TRUE(respondido);
    }

    JanelaCurva* AbreCurva() {
        Menu("MnuCurvaErro")->trigger();
        JanelaCurva* curva = Janela->ObtemJanelaCurva();
        EXPECT_NE(curva, nullptr);
        EXPECT_TRUE(curva && curva->isVisible());
        return curva;
    }

    static QList<QLineSeries*> Series(JanelaCurva* curva) {
        QList<QLineSeries*> series;
        for (QAbstractSeries* serie : curva->ObtemGrafico()->series())
            series << static_cast<QLineSeries*>(serie);
        return series;
    }

    // The weights lumivarta-lote --semente `semente` criar-rede R `nos` creates.
    static TPesosRede PesosDoLote(uint32_t semente, const std::vector<int32_t>& nos) {
        EstadoPrograma estado(std::make_shared<FonteAleatoria>(semente), ',');
        EXPECT_FALSE(estado.CriaRede("R", nos).Recusado());
        return estado.ObtemRede()->MontaPesos().Pesos;
    }
};

TEST_F(CurvaJanela, SementeFixaDaOsPesosDoLoteESementeSorteadaEConhecida) {
    EscolheSemente(4242);
    CriaRede("R", {7, 3});
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, PesosDoLote(4242, {7, 3}));
    // Every "Ok" with the same layers gives the same weights again.
    NovaRede({7, 3});
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, PesosDoLote(4242, {7, 3}));

    // Back to "Aleatória": each new network draws a seed of its own, which the dialog shows and
    // which gives the same weights again when fixed.
    QString ultima;
    EscolheSemente(std::nullopt, &ultima);
    EXPECT_EQ(ultima, QString::fromUtf8("Última semente: 4242"));
    NovaRede({5});
    const TPesosRede sorteados = RedeAtual().MontaPesos().Pesos;
    EXPECT_NE(sorteados, PesosDoLote(4242, {5}));
    EscolheSemente(std::nullopt, &ultima);
    const uint32_t semente = ultima.section(' ', -1).toUInt();
    EXPECT_EQ(sorteados, PesosDoLote(semente, {5})) << ultima.toStdString();
    EscolheSemente(semente);
    NovaRede({5});
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, sorteados);
}

TEST_F(CurvaJanela, DuasCorridasComMomentosDiferentesRotuladasELimpar) {
    CriaRede("Digitos", {10});
    DefineParametros(16, "0,9", "0,1", "1", "60");
    AssociaDigitos(16);
    JanelaCurva* curva = AbreCurva();
    EXPECT_TRUE(Series(curva).isEmpty());
    Clica("BtnTreinar");
    EscolheTexto("CBMomento", "0,5");
    Clica("BtnTreinar");
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 2u);
    EXPECT_EQ(execucoes[0]->Rotulo, "20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2024");
    EXPECT_EQ(execucoes[1]->Rotulo,
              "20-10-4 · momento 0,5 · aprendizado 0,1 · semente 2024 · continuação");
    // Two curves and the stop rate of 1 % as a line.
    const QList<QLineSeries*> series = Series(curva);
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0]->name().toStdString(), execucoes[0]->Rotulo);
    EXPECT_EQ(series[0]->count(), 60);
    EXPECT_LT(series[0]->pen().color().alpha(), series[1]->pen().color().alpha());
    EXPECT_EQ(series[2]->at(0).y(), 0.01);
    // The second run, from trained weights, stops on the rate after a few rounds.
    const std::vector<double>& segunda = execucoes[1]->Curva.ObtemValores();
    ASSERT_EQ(series[1]->count(), static_cast<int>(segunda.size()));
    for (std::size_t i = 0; i < segunda.size(); ++i)
        EXPECT_EQ(series[1]->at(static_cast<int>(i)).y(), segunda[i]) << i;

    curva->findChild<QCheckBox*>(QStringLiteral("EscalaLogaritmica"))->click();
    EXPECT_NE(qobject_cast<QLogValueAxis*>(curva->ObtemGrafico()->axes(Qt::Vertical).value(0)),
              nullptr);
    EXPECT_EQ(Series(curva).size(), 3);

    curva->findChild<QPushButton*>(QStringLiteral("BtnLimparCurva"))->click();
    EXPECT_TRUE(Janela->ObtemHistoricoCurvas().ObtemExecucoes().empty());
    EXPECT_TRUE(Series(curva).isEmpty());
    // A new network starts a new set.
    Clica("BtnTreinar");
    EXPECT_EQ(Series(curva).size(), 2);
    Clica("BtnId_Rede");
    EXPECT_TRUE(Series(curva).isEmpty());
}

// The same run in the window and in lumivarta-lote, from the same seed, exports the same table.
TEST_F(CurvaJanela, ExportarCsvDaJanelaIgualAoSalvarCurvaDoLote) {
    PastaTemporaria pasta;
    EscolheSemente(11);
    CriaRede("R", {6});
    DefineParametros(16, "0,9", "0,3", "Desativado", "40");
    Dialogos.Arquivos.push_back(QStringLiteral(LUMIVARTA_FIXTURES "/lote/Digitos.Padrao"));
    Menu("MnuCarregarPadrao")->trigger();
    ASSERT_TRUE(Botao("BtnTreinar")->isEnabled());
    Clica("BtnTreinar");
    AbreCurva();
    Dialogos.Arquivos.push_back(QString::fromStdString(pasta / "janela"));
    Menu("MnuExportarCsv")->trigger();
    ASSERT_EQ(Dialogos.Chamadas.size(), 2u);
    EXPECT_EQ(Dialogos.Chamadas[1].Qual, DialogosRoteiro::Tipo::Salvar);
    EXPECT_EQ(Dialogos.Chamadas[1].Texto, "Tabela CSV (*.csv)");

    EstadoPrograma estado(std::make_shared<FonteAleatoria>(11), ',');
    const std::vector<Passo> passos =
        LeLinhaDeComando(
            {"criar-rede", "R", "6", "carregar-treino", LUMIVARTA_FIXTURES "/lote/Curto.Treino",
             "carregar-padroes", LUMIVARTA_FIXTURES "/lote/Digitos.Padrao", "treinar",
             "salvar-curva", pasta / "lote"},
            ',', 1)
            .Passos;
    for (const Passo& passo : passos)
        ASSERT_FALSE(ExecutaPasso(estado, passo, nullptr).Recusa) << passo.Definicao->Nome;

    const std::string janela = LeBytes(pasta / "janela.csv");
    EXPECT_EQ(janela.substr(0, janela.find('\r')),
              "Rodada;20-6-4 \xB7 momento 0,9 \xB7 aprendizado 0,3 \xB7 semente 11");
    EXPECT_EQ(std::count(janela.begin(), janela.end(), '\n'), 41);
    EXPECT_EQ(janela, LeBytes(pasta / "lote.csv"));
}

// A million rounds: the curve keeps every value for the CSV, the plot a bounded number of points.
TEST_F(CurvaJanela, CorridaMuitoLongaGuardaPontosLimitadosNoGrafico) {
    CriaRede("R", {1});
    DefineParametros(1, "0,5", "0,5", "Desativado", "1000000");
    AssociaDigitos(1);
    JanelaCurva* curva = AbreCurva();
    Clica("BtnTreinar");
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0]->Curva.ObtemValores().size(), 1000000u);
    EXPECT_LE(execucoes[0]->Resumo.NumPontosGuardados(), 2u * JanelaCurva::Colunas);
    const QList<QLineSeries*> series = Series(curva);
    ASSERT_EQ(series.size(), 1);
    EXPECT_GE(series[0]->count(), JanelaCurva::Colunas / 2);
    EXPECT_LE(series[0]->count(), 2 * JanelaCurva::Colunas);
}

TEST_F(CurvaJanela, F1NaJanelaDaCurvaMostraOSeuTopico) {
    JanelaCurva* curva = AbreCurva();
    QApplication::setActiveWindow(curva);
    ASSERT_TRUE(QTest::qWaitForWindowActive(curva));
    QTest::keyClick(curva, Qt::Key_F1);
    PopupAjuda* popup = Janela->ObtemAjuda().ObtemPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ObtemContexto(), ContextoCurva);
    EXPECT_TRUE(popup->findChild<QLabel*>()->text().contains("Curva de Erro"));
}

}  // namespace
