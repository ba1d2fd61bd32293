// A training run in the window: it runs while the window keeps painting, stops on Esc, on
// "Interromper Treinamento" or when the window is closed, and no input given during it has any
// effect, then or afterwards.

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "learning/HistoricoCurvas.h"
#include "tests/ui/JanelaTeste.h"

namespace {

struct Registro : ObservadorTreinamento {
    void IniciaTreinamento(int32_t) override {}
    void TerminaRodada(const ProgressoTreinamento& progresso) override {
        Erros.push_back(static_cast<double>(progresso.ErroMedio));
    }
    std::vector<double> Erros;
};

class TreinoJanela : public JanelaTeste {
  protected:
    // The round r of the hint "Interrompido em r de N"; -1 when the run was not interrupted.
    int RodadaInterrompida(int32_t numRodadas) const {
        const QRegularExpression dica(
            QStringLiteral("^Interrompido em (\\d+) de %1$").arg(numRodadas));
        const auto achado = dica.match(Controle<QProgressBar>("ProgressBar")->toolTip());
        return achado.hasMatch() ? achado.captured(1).toInt() : -1;
    }

    // Posts a click of the left button at the centre of `controle`, as the window system would
    // queue one.
    static void PostaClique(QWidget* controle) {
        const QPointF centro = QRectF(controle->rect()).center();
        const QPointF global = controle->mapToGlobal(centro);
        for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                controle,
                new QMouseEvent(tipo, centro, global, Qt::LeftButton,
                                tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
    }
};

TEST_F(TreinoJanela, EscParaAoFimDaRodadaComOsPesosDeUmTreinoDessasRodadas) {
    PreparaDigitos("1000000");
    Ativa();
    EXPECT_FALSE(Menu("MnuInterromperTreino")->isEnabled());
    TreinaEDuranteFaz([&] {
        QTest::qWait(30);
        QTest::keyClick(Janela.get(), Qt::Key_Escape);
    });
    EXPECT_FALSE(Menu("MnuInterromperTreino")->isEnabled());
    const int r = RodadaInterrompida(1000000);
    ASSERT_GT(r, 0) << Controle<QProgressBar>("ProgressBar")->toolTip().toStdString();
    EXPECT_EQ(Controle<QProgressBar>("ProgressBar")->value(), r);
    Registro registro;
    Rede esperada = RedeDeReferencia(r, &registro);
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, esperada.MontaPesos().Pesos);
    // The curve holds exactly the errors the core reports for those rounds.
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    EXPECT_EQ(execucoes[0]->Curva.ObtemValores(), registro.Erros);
}

TEST_F(TreinoJanela, InterromperPeloMenuTreinamentoQueNaoDeixaEscolherOutroItem) {
    PreparaDigitos("1000000");
    Ativa();
    TreinaEDuranteFaz([&] {
        QMenuBar* barra = Janela->menuBar();
        auto* menu = barra->findChild<QMenu*>(QStringLiteral("MnuTreinamento"));
        QTest::mouseClick(barra, Qt::LeftButton, {},
                          barra->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        // "Carregar..." would open its file dialog.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(Menu("MnuCarregarTrei")).center());
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(Menu("MnuInterromperTreino")).center());
    });
    EXPECT_GT(RodadaInterrompida(1000000), 0);
    EXPECT_TRUE(Dialogos.Chamadas.empty());
}

// Clicks on "Classificar", a cell and a list, typing, a menu shortcut and Ctrl+I "Sair", some
// queued as the window system queues them and some delivered at once: none has an effect during
// the run, and none is run after it.
TEST_F(TreinoJanela, EntradaDuranteOTreinoEDescartadaENaoRepetidaDepois) {
    PreparaDigitos("1000000");
    Ativa();
    const QString rodadas = Caixa("TxtNum_Rod")->text();
    const int momento = Lista("CBMomento")->currentIndex();
    TreinaEDuranteFaz([&] {
        PostaClique(Botao("BtnClass"));
        PostaClique(Celula(21));
        PostaClique(Lista("CBMomento"));
        QTest::qWait(20);
        QTest::mouseClick(Botao("BtnClass"), Qt::LeftButton);
        QTest::mouseClick(Celula(22), Qt::LeftButton);
        QTest::keyClicks(Caixa("TxtNum_Rod"), "77");
        QTest::keyClick(Janela.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(Janela.get(), Qt::Key_I, Qt::ControlModifier);
        EXPECT_TRUE(Janela->isVisible());
        PostaClique(Botao("BtnClass"));
        QTest::keyClick(Janela.get(), Qt::Key_Escape);
    });
    ASSERT_GT(RodadaInterrompida(1000000), 0);
    QTest::qWait(50);  // whatever might still be queued
    EXPECT_TRUE(Janela->isVisible());
    EXPECT_TRUE(Caixa("TxtDec")->text().isEmpty());
    EXPECT_EQ(RedeAtual().ObtemClassificacao(), nullptr);
    TEntrada branca;
    branca.fill(-1);
    EXPECT_EQ(Grade(20), branca);
    EXPECT_FALSE(Lista("CBMomento")->view()->isVisible());
    EXPECT_EQ(Lista("CBMomento")->currentIndex(), momento);
    EXPECT_EQ(Caixa("TxtNum_Rod")->text(), rodadas);
    EXPECT_TRUE(Dialogos.Chamadas.empty());
    // Afterwards the window takes input again.
    Clica("BtnClass");
    EXPECT_FALSE(Caixa("TxtDec")->text().isEmpty());
}

TEST_F(TreinoJanela, FecharDuranteOTreinoParaDevolveOsPesosEFecha) {
    PreparaDigitos("1000000");
    TreinaEDuranteFaz([&] {
        QTest::qWait(20);
        EXPECT_FALSE(Janela->close());
        EXPECT_TRUE(Janela->isVisible());
    });
    EXPECT_FALSE(Janela->isVisible());
    const int r = RodadaInterrompida(1000000);
    ASSERT_GT(r, 0);
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, RedeDeReferencia(r).MontaPesos().Pesos);
}

}  // namespace
