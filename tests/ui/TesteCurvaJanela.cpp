// "Curva de Erro" and "Semente dos Pesos...": the curves of a network's runs, their export, and
// new weights from a seed that is always known and can be fixed.

#include <QAbstractAxis>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "apoio/PastaTemporaria.h"
#include "learning/HistoricoCurvas.h"
#include "learning/RotulosExecucoes.h"
#include "lote/Argumentos.h"
#include "lote/Passos.h"
#include "plataforma/TextoNumero.h"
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

    // The ticks' texts of the axis along `direcao`.
    static QStringList Marcas(JanelaCurva* curva, Qt::Orientation direcao) {
        return static_cast<QCategoryAxis*>(curva->ObtemGrafico()->axes(direcao).value(0))
            ->categoriesLabels();
    }

    // A network "R" of `nos` hidden nodes with the 16 digits, momentum 0,9, the learning rate
    // `aprendizado`, no stop rate and `rodadas` rounds, its curve window open.
    JanelaCurva* PreparaCorridas(int nos, const QString& aprendizado, const QString& rodadas) {
        CriaRede("R", {nos});
        DefineParametros(16, "0,9", aprendizado, "Desativado", rodadas);
        AssociaDigitos(16);
        return AbreCurva();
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

TEST_F(CurvaJanela, DuasCorridasComMomentosDiferentesRotuladasELimparDesfeito) {
    CriaRede("Digitos", {10});
    DefineParametros(16, "0,9", "0,1", "1", "60");
    AssociaDigitos(16);
    JanelaCurva* curva = AbreCurva();
    EXPECT_TRUE(Series(curva).isEmpty());
    Clica("BtnTreinar");
    EXPECT_EQ(Series(curva)[0]->name().toStdString(),
              "20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2024")
        << "one run alone shows its whole label";
    EscolheTexto("CBMomento", "0,5");
    Clica("BtnTreinar");
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 2u);
    EXPECT_EQ(RotuloCompleto(execucoes[0]->Identidade, ','),
              "20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2024");
    EXPECT_EQ(
        RotuloCompleto(execucoes[1]->Identidade, ','),
        "20-10-4 · momento 0,5 · aprendizado 0,1 · semente 2024 · continuação após 60 rodadas");
    // Two curves named by what tells them apart, and the stop rate of 1 % as a line.
    const QList<QLineSeries*> series = Series(curva);
    ASSERT_EQ(series.size(), 3);
    EXPECT_EQ(series[0]->name().toStdString(), "momento 0,9");
    EXPECT_EQ(series[1]->name().toStdString(), "momento 0,5 · continuação após 60 rodadas");
    EXPECT_EQ(series[0]->count(), 60);
    EXPECT_LT(series[0]->pen().color().alpha(), series[1]->pen().color().alpha());
    EXPECT_EQ(series[2]->at(0).y(), 0.01);
    // The second run, from trained weights, stops on the rate after a few rounds.
    const std::vector<double>& segunda = execucoes[1]->Curva.ObtemValores();
    ASSERT_EQ(series[1]->count(), static_cast<int>(segunda.size()));
    for (std::size_t i = 0; i < segunda.size(); ++i)
        EXPECT_EQ(series[1]->at(static_cast<int>(i)).y(), segunda[i]) << i;

    // The logarithmic error axis draws the errors' logarithms under ticks of powers of ten.
    curva->findChild<QCheckBox*>(QStringLiteral("EscalaLogaritmica"))->click();
    ASSERT_EQ(Series(curva).size(), 3);
    EXPECT_DOUBLE_EQ(Series(curva)[1]->at(0).y(), std::log10(segunda[0]));
    EXPECT_TRUE(Marcas(curva, Qt::Vertical).contains(QString::fromUtf8("10⁻¹")))
        << Marcas(curva, Qt::Vertical).join(' ').toStdString();

    QPushButton* desfazer = curva->findChild<QPushButton*>(QStringLiteral("BtnDesfazerLimpeza"));
    EXPECT_FALSE(desfazer->isEnabled());
    curva->findChild<QPushButton*>(QStringLiteral("BtnLimparCurva"))->click();
    EXPECT_TRUE(Janela->ObtemHistoricoCurvas().ObtemExecucoes().empty());
    EXPECT_TRUE(Series(curva).isEmpty());
    ASSERT_TRUE(desfazer->isEnabled());
    desfazer->click();
    EXPECT_EQ(Series(curva).size(), 3) << "the runs put aside came back";
    EXPECT_EQ(Series(curva)[0]->name().toStdString(), "momento 0,9");
    EXPECT_FALSE(desfazer->isEnabled());
    // A new network starts a new set, which no undo brings back.
    curva->findChild<QPushButton*>(QStringLiteral("BtnLimparCurva"))->click();
    Clica("BtnId_Rede");
    EXPECT_TRUE(Series(curva).isEmpty());
    EXPECT_FALSE(desfazer->isEnabled());
}

// Every number of the plot is written by our own formatting: the window's decimal comma, no
// thousands grouped, whatever Qt's own locale would write.
TEST_F(CurvaJanela, MarcasDosEixosComASeparacaoDoProgramaQualquerQueSejaOLocalDoQt) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CriaRede("R", {1});
    DefineParametros(1, "0,5", "0,5", "Desativado", "20000");
    AssociaDigitos(1);
    JanelaCurva* curva = AbreCurva();
    Clica("BtnTreinar");
    QLocale::setDefault(antes);
    const QStringList rodadas = Marcas(curva, Qt::Horizontal);
    EXPECT_TRUE(rodadas.contains(QStringLiteral("20000"))) << rodadas.join(' ').toStdString();
    QStringList erros = Marcas(curva, Qt::Vertical);
    ASSERT_GE(erros.size(), 3);
    EXPECT_EQ(erros.removeDuplicates(), 0);
    for (const QString& texto : erros)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(,\\d+)?$")).match(texto).hasMatch())
            << texto.toStdString();
}

// Runs of four lengths: a rectangle of rounds zoomed into shows their exact values there, the
// wheel zooms, "Ver Tudo" shows every round again; the read-out names the round, the error and
// the run under the pointer; a legend entry clicked hides its run.
TEST_F(CurvaJanela, AproximaLeEOcultaCorridas) {
    JanelaCurva* curva = PreparaCorridas(4, "0,3", "100");
    curva->resize(980, 600);
    for (const char* rodadas : {"200", "2000", "20000", "60000"}) {
        Digita("TxtNum_Rod", QString::fromLatin1(rodadas));
        Clica("BtnTreinar");
    }
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 4u);
    QCoreApplication::processEvents();
    EXPECT_LE(Series(curva)[3]->count(), 2 * JanelaCurva::Colunas);

    curva->Aproxima({30000, 30100}, {0, 1});
    const std::vector<double>& longa = execucoes[3]->Curva.ObtemValores();
    QLineSeries* serie = Series(curva)[3];
    ASSERT_GE(serie->count(), 101) << "every round of the zoomed range, from the exact values";
    ASSERT_LE(serie->count(), 2 * JanelaCurva::Colunas);
    for (const QPointF& ponto : serie->points())
        EXPECT_EQ(ponto.y(), longa[static_cast<std::size_t>(ponto.x()) - 1]) << ponto.x();
    EXPECT_TRUE(Series(curva)[0]->points().isEmpty()) << "the short run ended before the range";
    const auto* eixo = static_cast<QValueAxis*>(curva->ObtemGrafico()->axes(Qt::Horizontal)[0]);
    EXPECT_NEAR(eixo->min(), 30000, 1);
    EXPECT_NEAR(eixo->max(), 30100, 1);

    // The read-out at the middle of the plot: a round of the range and one of the runs.
    QChart* grafico = curva->ObtemGrafico();
    auto* vista = curva->findChild<QWidget*>(QStringLiteral("GraficoCurva"));
    const QPointF meio = grafico->mapToPosition(serie->at(serie->count() / 2), serie);
    const QString leitura = curva->LeituraEm(meio);
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^Rodada 300\\d\\d · erro médio \\d,\\d+ · "))
                    .match(leitura)
                    .hasMatch())
        << leitura.toStdString();
    EXPECT_TRUE(curva->LeituraEm(QPointF(1, 1)).isEmpty()) << "outside the plot";

    // A notch of the wheel in and out around the middle.
    const double largura = eixo->max() - eixo->min();
    const QPoint centro =
        vista->mapFromGlobal(QPoint(vista->mapToGlobal(grafico->plotArea().center().toPoint())));
    QWheelEvent roda(centro, vista->mapToGlobal(centro), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(static_cast<QAbstractScrollArea*>(vista)->viewport(), &roda);
    EXPECT_NEAR(eixo->max() - eixo->min(), 0.8 * largura, 0.01 * largura);

    curva->findChild<QPushButton*>(QStringLiteral("BtnVerTudo"))->click();
    EXPECT_EQ(eixo->min(), 0);
    EXPECT_EQ(eixo->max(), 60000);
    EXPECT_EQ(Series(curva)[0]->count(), 200);

    QLegendMarker* marcador = grafico->legend()->markers(Series(curva)[1]).value(0);
    ASSERT_NE(marcador, nullptr);
    emit marcador->clicked();
    EXPECT_FALSE(Series(curva)[1]->isVisible());
    EXPECT_TRUE(marcador->isVisible()) << "its entry stays to bring it back";
    curva->findChild<QCheckBox*>(QStringLiteral("EscalaLogaritmica"))->click();
    EXPECT_FALSE(Series(curva)[1]->isVisible()) << "still hidden on the other axis";
    marcador = grafico->legend()->markers(Series(curva)[1]).value(0);
    emit marcador->clicked();
    EXPECT_TRUE(Series(curva)[1]->isVisible());
}

// Both axes logarithmic, continuations drawn after the run they go on from.
TEST_F(CurvaJanela, RodadasLogaritmicasEContinuacaoAposAAnterior) {
    JanelaCurva* curva = PreparaCorridas(4, "0,3", "100");
    Clica("BtnTreinar");
    Clica("BtnTreinar");
    EXPECT_EQ(Series(curva)[0]->name().toStdString(), "rodadas 1 a 100");
    EXPECT_EQ(Series(curva)[1]->name().toStdString(), "continuação após 100 rodadas");
    EXPECT_EQ(Series(curva)[1]->at(0).x(), 1);
    curva->findChild<QCheckBox*>(QStringLiteral("ContinuacoesAposAAnterior"))->click();
    EXPECT_EQ(Series(curva)[1]->at(0).x(), 101);
    EXPECT_EQ(Series(curva)[1]->at(99).x(), 200);
    curva->findChild<QCheckBox*>(QStringLiteral("RodadasLogaritmicas"))->click();
    EXPECT_EQ(Series(curva)[0]->at(0).x(), 0);
    EXPECT_DOUBLE_EQ(Series(curva)[1]->at(0).x(), std::log10(101));
    EXPECT_EQ(Marcas(curva, Qt::Horizontal).join(' '), QString::fromUtf8("1 10 10²"));
}

// A run stopped by Esc says so in its label, in the legend and in the CSV.
TEST_F(CurvaJanela, CorridaInterrompidaDizNoRotulo) {
    PastaTemporaria pasta;
    JanelaCurva* curva = PreparaCorridas(10, "0,1", "1000000");
    Ativa();
    QTimer::singleShot(30, Janela.get(), [&] { QTest::keyClick(Janela.get(), Qt::Key_Escape); });
    Clica("BtnTreinar");
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    const std::string r =
        FormataInteiro(static_cast<int64_t>(execucoes[0]->Curva.ObtemValores().size()));
    const std::string rotulo =
        "20-10-4 · momento 0,9 · aprendizado 0,1 · semente 2024 · interrompida em " + r;
    EXPECT_EQ(Series(curva)[0]->name().toStdString(), rotulo);
    curva->GravaCsv(QString::fromStdString(pasta / "c.csv"));
    const std::string csv = LeBytes(pasta / "c.csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n')), "Rodada;" + rotulo);
}

// The exported picture's legend holds every run's whole label: a row of the run's colour below
// the plot for each.
TEST_F(CurvaJanela, PngComALegendaInteiraAbaixoDoGrafico) {
    PastaTemporaria pasta;
    JanelaCurva* curva = PreparaCorridas(4, "0,3", "50");
    Clica("BtnTreinar");
    Clica("BtnTreinar");
    const QString nome = QString::fromStdString(pasta / "c.png");
    curva->GravaPng(nome);
    const QImage imagem(nome);
    const QWidget* vista = curva->findChild<QWidget*>(QStringLiteral("GraficoCurva"));
    ASSERT_GT(imagem.height(), vista->height());
    // Below the plot: the two runs' colours, each on a row of its own.
    std::vector<QRgb> cores;
    for (int y = vista->height(); y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width() / 8; ++x)
            if (const QRgb cor = imagem.pixel(x, y);
                cor != qRgb(255, 255, 255) &&
                std::find(cores.begin(), cores.end(), cor) == cores.end())
                cores.push_back(cor);
    EXPECT_GE(cores.size(), 2u);
    EXPECT_TRUE(curva->ObtemGrafico()->legend()->isVisible()) << "the window keeps its legend";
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

// A screen reader finds the "Exportar" pop-up menu as the button's child, with its items' names,
// and the button's action opens it.
TEST_F(CurvaJanela, MenuExportarNaArvoreDeAcessibilidade) {
    JanelaCurva* curva = AbreCurva();
    auto* botao = curva->findChild<QPushButton*>(QStringLiteral("BtnExportarCurva"));
    QAccessibleInterface* acesso = QAccessible::queryAccessibleInterface(botao);
    ASSERT_NE(acesso, nullptr);
    EXPECT_EQ(acesso->text(QAccessible::Name), QStringLiteral("Exportar"));
    EXPECT_TRUE(acesso->state().hasPopup);
    EXPECT_FALSE(acesso->state().expanded);
    ASSERT_EQ(acesso->childCount(), 1);
    QAccessibleInterface* menu = acesso->child(0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(menu->text(QAccessible::Name), QStringLiteral("Exportar"));
    EXPECT_EQ(acesso->indexOfChild(menu), 0);
    QStringList itens;
    for (int i = 0; i < menu->childCount(); ++i) {
        EXPECT_EQ(menu->child(i)->role(), QAccessible::MenuItem);
        itens << menu->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(itens,
              (QStringList{QStringLiteral("Tabela CSV..."), QStringLiteral("Imagem PNG...")}));

    auto* acoes = acesso->actionInterface();
    ASSERT_NE(acoes, nullptr);
    ASSERT_TRUE(acoes->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // The action returns at once; the menu opens right after, and is closed here once seen.
    bool aberto = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, curva, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        aberto = popup == botao->menu() && acesso->state().expanded;
        popup->close();
        espera.stop();
    });
    espera.start(10);
    acoes->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(aberto);
    EXPECT_TRUE(QTest::qWaitFor([&] { return aberto; }, 2000));
    espera.stop();
}

}  // namespace
