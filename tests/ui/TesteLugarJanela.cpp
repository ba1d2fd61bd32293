// Where the views open: in a free part of the screen beside the main window and each other, at the
// size of their content, while the screen has room (on screens of 1280 x 1024 and 1024 x 768);
// where the user left them, once moved, also at the next start.

#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <vector>

#include "tests/ui/JanelaTeste.h"
#include "ui/JanelaPesos.h"
#include "ui/LugarJanela.h"
#include "ui/Preferencias.h"

void PrintTo(const QRect& r, std::ostream* saida) {
    *saida << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

struct Caso {
    const char* Nome;
    QRect Tela;
    std::vector<QRect> Ocupados;
    NecessidadeJanela Necessidade;
    QRect Esperado;
};

void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.Nome; }

// The main window's frame is 579 x 475 where the window manager adds a title bar.
const QRect Principal{221, 158, 579, 475};
const QSize Manual{560, 480}, Legivel{360, 240};
// A content that wraps: at its full width of 850 it needs 560 pixels, narrower 760.
const NecessidadeJanela QuebraEmLinhas{
    {850, 560}, {330, 200}, [](int largura) { return largura >= 850 ? 560 : 760; }};

const Caso Casos[] = {
    {"CabeADireita", {0, 0, 1920, 1080}, {Principal}, {Manual, Legivel, {}}, {808, 158, 560, 480}},
    {"SoCabeAEsquerda",
     {0, 0, 1920, 1080},
     {{1300, 100, 579, 475}},
     {Manual, Legivel, {}},
     {732, 100, 560, 480}},
    {"NaMaiorParteQuandoNaoCabeInteira",
     {0, 0, 1280, 1000},
     {Principal},
     {Manual, Legivel, {}},
     {808, 158, 472, 480}},
    {"QuebraEmLinhasParaCaberInteira",
     {0, 0, 1280, 1024},
     {Principal},
     QuebraEmLinhas,
     {808, 158, 472, 760}},
    {"SemQuebrarFicaNaMaiorParte",
     {0, 0, 1280, 1024},
     {Principal},
     {{850, 560}, {330, 200}, {}},
     {430, 641, 850, 383}},
    {"PertoDaPrincipalSemCobrirAOutraVista",
     {0, 0, 1280, 1024},
     {Principal, {808, 158, 472, 480}},
     {{400, 300}, {200, 150}, {}},
     {400, 641, 400, 300}},
    {"SemLugarCobreOMenosDaPrincipalEDeixaOMenu",
     {0, 0, 800, 600},
     {Principal},
     {Manual, Legivel, {}},
     {0, 214, 560, 386}},
    {"MaiorQueATela", {0, 0, 800, 600}, {Principal}, {{900, 700}, Legivel, {}}, {0, 214, 800, 386}},
    {"SegundaTela",
     {1280, 0, 1024, 768},
     {{1400, 50, 579, 475}},
     {Manual, Legivel, {}},
     {1744, 288, 560, 480}},
};

class LugarLivreNaTela : public ::testing::TestWithParam<Caso> {};

TEST_P(LugarLivreNaTela, NaPrimeiraParteLivreOuOndeCobreMenos) {
    const Caso& caso = GetParam();
    const QRect lugar = LugarLivre(caso.Tela, caso.Ocupados, caso.Necessidade);
    EXPECT_EQ(lugar, caso.Esperado);
    EXPECT_TRUE(caso.Tela.contains(lugar));
}

INSTANTIATE_TEST_SUITE_P(Janela, LugarLivreNaTela, ::testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.Nome); });

// The main window on the screen of the given size, with a network whose views have content.
class LugarDasVistas : public JanelaTeste {
  protected:
    void PoeNaTela(QSize tamanho) {
        for (QScreen* tela : QGuiApplication::screens())
            if (tela->geometry().size() == tamanho) Tela = tela->availableGeometry();
        ASSERT_FALSE(Tela.isEmpty())
            << "sem tela de " << tamanho.width() << "x" << tamanho.height();
        Janela->move(Tela.topLeft() + QPoint(221, 158));
        ASSERT_EQ(Janela->screen()->availableGeometry(), Tela);
        CriaRede("Digitos", {10});
        DefineParametros(16, "0,9", "0,1", "Desativado", "20");
        AssociaDigitos(16);
    }
    // Opens the view of the menu item `item` and gives its window.
    QWidget* Abre(const char* item) {
        Menu(item)->trigger();
        QWidget* janela = QApplication::activeWindow();
        for (QWidget* topo : QApplication::topLevelWidgets())
            if (topo->isVisible() && topo != Janela.get() && topo->parentWidget() == Janela.get() &&
                !Abertas.contains(topo))
                janela = topo;
        Abertas << janela;
        return janela;
    }

    QRect Tela;
    QList<QWidget*> Abertas;
};

TEST_F(LugarDasVistas, NaTelaGrandeNenhumaCobreOutraNemAPrincipalEOsPesosCabemInteiros) {
    PoeNaTela({1280, 1024});
    for (const char* item : {"MnuVerPesos", "MnuSaidasDigitos", "MnuCurvaErro"}) Abre(item);
    const QRect menu(Janela->menuBar()->mapToGlobal(QPoint(0, 0)), Janela->menuBar()->size());
    for (int i = 0; i < Abertas.size(); ++i) {
        const QRect quadro = Abertas[i]->frameGeometry();
        SCOPED_TRACE(Abertas[i]->objectName().toStdString());
        EXPECT_TRUE(Tela.contains(quadro));
        EXPECT_FALSE(quadro.intersects(menu));
        if (Abertas[i]->objectName() == QStringLiteral("JanelaCurva")) {
            // The room left beside the others is a strip too low for a plot: the curve opens over
            // them at a size worth reading rather than squeezed into it.
            EXPECT_GE(Abertas[i]->height(), 240);
            continue;
        }
        EXPECT_FALSE(quadro.intersects(Janela->frameGeometry()));
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(quadro.intersects(Abertas[j]->frameGeometry()))
                << Abertas[j]->objectName().toStdString();
    }
    // Beside the main window the weights window is narrow: its grids wrap, none is cut off.
    auto* pesos = Janela->findChild<JanelaPesos*>();
    ASSERT_NE(pesos, nullptr);
    EXPECT_LT(pesos->width(), 600);
    auto* area = pesos->findChild<QScrollArea*>(QStringLiteral("AreaPesos"));
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_LT(pesos->ObtemDesenho()->ObtemGradesPorLinha(), 10);
    const QRect ultima = pesos->ObtemDesenho()->RetanguloDoPeso(0, 19, 9);  // N10's last cell
    EXPECT_TRUE(area->viewport()->rect().contains(
        pesos->ObtemDesenho()->mapTo(area->viewport(), ultima.bottomRight())));
}

TEST_F(LugarDasVistas, NaTelaPequenaTodasNaTelaEmLugaresDiferentesComOMenuAVista) {
    PoeNaTela({1024, 768});
    for (const char* item : {"MnuCurvaErro", "MnuVerPesos", "MnuSaidasDigitos", "MnuTesteRobustez"})
        Abre(item);
    const QRect menu(Janela->menuBar()->mapToGlobal(QPoint(0, 0)), Janela->menuBar()->size());
    for (int i = 0; i < Abertas.size(); ++i) {
        const QRect quadro = Abertas[i]->frameGeometry();
        SCOPED_TRACE(Abertas[i]->objectName().toStdString());
        EXPECT_TRUE(Tela.contains(quadro));
        EXPECT_FALSE(quadro.intersects(menu));
        for (int j = 0; j < i; ++j)
            EXPECT_NE(quadro.topLeft(), Abertas[j]->frameGeometry().topLeft());
    }
}

TEST_F(LugarDasVistas, OLugarQueOUsuarioDaVoltaNoProximoInicio) {
    PoeNaTela({1280, 1024});
    QWidget* pesos = Abre("MnuVerPesos");
    QWidget* saidas = Abre("MnuSaidasDigitos");
    // Placed by the program, not by the user: nothing is kept.
    QTest::qWait(400);
    EXPECT_FALSE(LugarDaJanela(pesos->objectName()));
    EXPECT_FALSE(LugarDaJanela(saidas->objectName()));
    pesos->move(40, 620);
    pesos->resize(520, 380);
    ASSERT_TRUE(QTest::qWaitFor([&] { return LugarDaJanela(pesos->objectName()).has_value(); }));
    const QRect deixado(pesos->frameGeometry().topLeft(), pesos->size());
    EXPECT_EQ(deixado, QRect(40, 620, 520, 380));

    Abertas.clear();
    CriaJanela(',');  // the program ends and starts again
    PoeNaTela({1280, 1024});
    pesos = Abre("MnuVerPesos");
    EXPECT_EQ(QRect(pesos->frameGeometry().topLeft(), pesos->size()), deixado);
    // A place off every screen now comes back onto the screen, whole.
    GuardaLugarDaJanela(QStringLiteral("FormSaidas"), QRect(5000, 5000, 450, 400));
    saidas = Abre("MnuSaidasDigitos");
    EXPECT_TRUE(Tela.contains(saidas->frameGeometry()));
    EXPECT_EQ(saidas->size(), QSize(450, 400));
}

// The grids of n nodes at a width that holds `cabem` of them side by side: as few rows as that
// allows, shared out evenly, so that a node is not left alone on a row.
TEST(GradesDosPesos, QuebramEmLinhasIguaisNoMenorNumeroDeLinhas) {
    struct Quebra {
        const char* Nome;
        int32_t Nos;
        int Cabem;
        std::vector<int> PorLinha;
    };
    const Quebra casos[] = {
        {"DezEmNoveNaoDeixaUmSozinho", 10, 9, {5, 5}},
        {"DezCabemNumaLinha", 10, 10, {10}},
        {"DezEmQuatroPedemTresLinhas", 10, 4, {4, 4, 2}},
        {"TrezeEmDez", 13, 10, {7, 6}},
        {"VinteNoMaximoDeDez", 20, 10, {10, 10}},
        {"SeteEmSeis", 7, 6, {4, 3}},
    };
    for (const Quebra& caso : casos) {
        SCOPED_TRACE(caso.Nome);
        PesosMontados pesos;
        pesos.NumCamadas = 3;
        pesos.NosPorCamada = {NosEntrada, caso.Nos, NosSaida};
        for (std::size_t t = 0; t < 2; ++t)
            pesos.Pesos.emplace_back(pesos.NosPorCamada[t],
                                     TArrayDouble(pesos.NosPorCamada[t + 1], 0.5L));
        DesenhoPesos desenho(',', nullptr);
        desenho.MostraMapa(MapeiaPesos("Quebra", pesos));
        // Grids 64 pixels wide, 16 apart, within margins of 12.
        desenho.DefineLargura(2 * 12 + caso.Cabem * 80 - 16);
        std::vector<int> porLinha;
        int topo = -1;
        for (int32_t j = 0; j < caso.Nos; ++j) {
            const QRect grade = desenho.RetanguloDoPeso(0, 0, j);
            EXPECT_LE(desenho.RetanguloDoPeso(0, NosEntrada - 1, j).right(), desenho.width());
            if (grade.top() != topo) porLinha.push_back(0);
            topo = grade.top();
            ++porLinha.back();
        }
        EXPECT_EQ(porLinha, caso.PorLinha);
    }
}

}  // namespace
