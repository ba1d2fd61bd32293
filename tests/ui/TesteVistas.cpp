// The views during a run and around it: "Pesos da Rede" and "Saídas por Dígito" follow a run live
// without changing it, the weights on a scale per node, Esc closes a view but stops a run, every
// menu item has an access key of its own, and every view is in the accessibility tree.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <map>

#include "apoio/Digitos.h"
#include "apoio/RedeDeTeste.h"
#include "arquivos/ArquivoRede.h"
#include "comandos/LeituraPadroes.h"
#include "plataforma/TextoNumero.h"
#include "tests/ui/ArquivosJanela.h"
#include "ui/JanelaCurva.h"
#include "ui/JanelaPesos.h"
#include "ui/JanelaSaidas.h"
#include "ui/JanelasAnalise.h"
#include "ui/ObservadorPesos.h"

namespace {

class Vistas : public Arquivos {
  protected:
    // The round r of the progress bar's hint "Interrompido em r de N"; -1 without one.
    int RodadaInterrompida() const {
        static const QRegularExpression dica(QStringLiteral("^Interrompido em (\\d+) de "));
        const auto achado = dica.match(Controle<QProgressBar>("ProgressBar")->toolTip());
        return achado.hasMatch() ? achado.captured(1).toInt() : -1;
    }
    template <typename Vista>
    Vista* Abre(const char* item) {
        Aciona(item);
        auto* vista = Janela->findChild<Vista*>();
        EXPECT_TRUE(vista && vista->isVisible()) << item;
        return vista;
    }
};

// The run copies the weights of a round only when asked, and those of its last round while views
// follow it: nothing else costs it a copy.
TEST(ObservadorPesos, CopiaSoARodadaPedidaEAUltimaDeQuemSegue) {
    const auto treina = [](ObservadorPesos& observador, int32_t rodadas) {
        Rede rede = CriaRedeDeTeste({3}, 5);
        rede.DefineTreinamento(2, rodadas, 0.5, 0.5, 0);
        for (int32_t d = 0; d < 2; ++d) rede.AssociaPadrao(d, Digito(d));
        rede.Treina(observador);
        return rede.MontaPesos();
    };
    ObservadorPesos ninguem;
    ninguem.Pede();  // asked, but nobody follows: no copy
    treina(ninguem, 6);
    EXPECT_FALSE(ninguem.Toma().has_value());

    ObservadorPesos seguido;
    seguido.Segue(true);
    seguido.Pede();
    const PesosMontados fim = treina(seguido, 6);
    const std::optional<AmostraExecucao> ultima = seguido.Toma();
    ASSERT_TRUE(ultima.has_value());
    EXPECT_EQ(ultima->Rodada, 6);
    EXPECT_EQ(ultima->NumRodadas, 6);
    EXPECT_EQ(ultima->Execucao, 1);
    EXPECT_EQ(ultima->Pesos.NosPorCamada, fim.NosPorCamada);
    EXPECT_EQ(ultima->Pesos.NumCamadas, fim.NumCamadas);
    EXPECT_EQ(ultima->Pesos.Pesos, fim.Pesos);
    EXPECT_FALSE(seguido.Toma().has_value());  // taken once
    // The next run is another run.
    treina(seguido, 2);
    EXPECT_EQ(seguido.Toma()->Execucao, 2);
}

// The round r of a view's "rodada r de N"; -1 without one.
int RodadaDoRotulo(const QLabel* rotulo) {
    static const QRegularExpression texto(QStringLiteral("em treinamento: rodada (\\d+) de "));
    const auto achado = texto.match(rotulo->text());
    return achado.hasMatch() ? achado.captured(1).toInt() : -1;
}

TEST_F(Vistas, PesosESaidasSeguemOTreinoAoVivoSemMudarOTreino) {
    PreparaDigitos("1000000");
    auto* pesos = Abre<JanelaPesos>("MnuVerPesos");
    auto* saidas = Abre<JanelaSaidas>("MnuSaidasDigitos");
    ASSERT_TRUE(pesos && saidas);
    const auto desenhados = [&] { return pesos->ObtemDesenho()->ObtemMapa()->Pesos.Pesos; };
    const TPesosRede inicio = desenhados();
    ASSERT_EQ(inicio, RedeAtual().MontaPesos().Pesos);
    TPesosRede primeiros;
    int rodada = -1;
    TreinaEDuranteFaz([&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return desenhados() != inicio; }, 3000));
        primeiros = desenhados();
        rodada = RodadaDoRotulo(pesos->findChild<QLabel*>(QStringLiteral("LblRede")));
        // It goes on moving while the run goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return desenhados() != primeiros; }, 3000));
        EXPECT_GT(RodadaDoRotulo(saidas->findChild<QLabel*>(QStringLiteral("LblSituacaoSaidas"))),
                  0);
        EXPECT_EQ(saidas->ObtemLeituras().size(), 16u);
        // In a view, Esc stops the run, and the view stays.
        QTest::keyClick(pesos, Qt::Key_Escape);
    });
    const int r = RodadaInterrompida();
    ASSERT_GT(r, 0);
    EXPECT_TRUE(pesos->isVisible());
    // The run is the core's, to the bit; what the view drew was the run's weights of that round.
    EXPECT_EQ(RedeAtual().MontaPesos().Pesos, RedeDeReferencia(r).MontaPesos().Pesos);
    ASSERT_GT(rodada, 0);
    EXPECT_EQ(primeiros, RedeDeReferencia(rodada).MontaPesos().Pesos);
    EXPECT_EQ(desenhados(), RedeAtual().MontaPesos().Pesos);

    // The table reads the trained network as "Classificar" does, each digit right for as many
    // rounds as it has been since a reading seen right, up to the last round.
    const std::vector<LeituraPadrao> esperadas = LePadroesGuardados(CopiaAmostra(RedeAtual()));
    const std::vector<LeituraPadrao>& lidas = saidas->ObtemLeituras();
    ASSERT_EQ(lidas.size(), esperadas.size());
    auto* tabela = saidas->findChild<QTableWidget*>(QStringLiteral("TabelaSaidas"));
    ASSERT_EQ(tabela->rowCount(), 16);
    for (std::size_t d = 0; d < lidas.size(); ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(lidas[d].Lido, esperadas[d].Lido);
        EXPECT_EQ(lidas[d].Saidas, esperadas[d].Saidas);
        EXPECT_EQ(tabela->item(int(d), 1)->text(),
                  QString::fromStdString(FormataHexa(lidas[d].Lido, 1)));
        const auto certo = RodadasCerto(lidas[d], r);
        EXPECT_EQ(certo.has_value(), lidas[d].Certo());
        if (certo) {
            EXPECT_LE(*lidas[d].CertoDesde, r);
            EXPECT_EQ(tabela->item(int(d), 6)->text(), QString::number(*certo));
        }
    }
    // A pattern changed: the rounds of the run no longer hold.
    Escolhe("CBPadrao", 5);
    Clica(Celula(1));
    Clica("BtnAssociar");
    for (int linha = 0; linha < tabela->rowCount(); ++linha)
        EXPECT_TRUE(tabela->item(linha, 6)->text().isEmpty()) << linha;
}

// "Certo há" counts a digit the run's starting weights already read right from the run's round 0,
// in a first run and in one that continues it; a digit they read wrong counts from a later round.
TEST_F(Vistas, CertoHaContaDaRodadaZeroODigitoJaCertoNoInicio) {
    PreparaDigitos("300");
    auto* saidas = Abre<JanelaSaidas>("MnuSaidasDigitos");
    ASSERT_NE(saidas, nullptr);
    auto* tabela = saidas->findChild<QTableWidget*>(QStringLiteral("TabelaSaidas"));
    for (const char* rodadas : {"300", "2000"}) {
        SCOPED_TRACE(rodadas);
        Cola("TxtNum_Rod", QString::fromLatin1(rodadas));
        const std::vector<LeituraPadrao> inicio = LePadroesGuardados(CopiaAmostra(RedeAtual()));
        Clica("BtnTreinar");
        const int32_t fim = QString::fromLatin1(rodadas).toInt();
        const std::vector<LeituraPadrao>& lidas = saidas->ObtemLeituras();
        ASSERT_EQ(lidas.size(), inicio.size());
        int certosNoInicio = 0;
        for (std::size_t d = 0; d < lidas.size(); ++d) {
            SCOPED_TRACE(d);
            if (!lidas[d].CertoDesde) continue;
            if (inicio[d].Certo()) {
                ++certosNoInicio;
                EXPECT_EQ(*lidas[d].CertoDesde, 0);
                EXPECT_EQ(tabela->item(int(d), 6)->text(), QString::number(fim));
            } else {
                EXPECT_GT(*lidas[d].CertoDesde, 0);
            }
        }
        // The continued run starts from weights that read every digit right.
        if (fim == 2000) {
            EXPECT_EQ(certosNoInicio, 16);
        }
    }
}

TEST_F(Vistas, EscalaPorNoEncheAMaiorCelulaDeCadaNoEALegendaDiz) {
    Dialogos.Arquivos.push_back(QStringLiteral(LUMIVARTA_FIXTURES "/pesos_20-3-2-4.Rede"));
    Aciona("MnuCarregar");
    auto* pesos = Abre<JanelaPesos>("MnuVerPesos");
    ASSERT_NE(pesos, nullptr);
    DesenhoPesos* desenho = pesos->ObtemDesenho();
    const MapaPesos& mapa = *desenho->ObtemMapa();
    const auto cor = [&](int32_t t, int32_t k, int32_t j) {
        return QColor(desenho->grab().toImage().pixel(desenho->RetanguloDoPeso(t, k, j).center()));
    };
    // The strongest input cell of each node, and the node's own largest weight into it.
    const auto maior = [&](int32_t j) {
        int32_t melhor = 0;
        for (int32_t k = 1; k < NosEntrada; ++k)
            if (std::fabs(mapa.Pesos.Pesos[0][k][j]) > std::fabs(mapa.Pesos.Pesos[0][melhor][j]))
                melhor = k;
        return melhor;
    };
    EXPECT_TRUE(desenho->LegendaDasGrades().contains(QStringLiteral("uma escala para a camada")));
    // Node 1's largest weight is below the layer's: on the layer's scale its cell is pale.
    ASSERT_LT(mapa.EscalasNos[0][0], mapa.Escalas[0]);
    EXPECT_NE(cor(0, maior(0), 0).rgb(),
              DesenhoPesos::CorDoSinal(mapa.Pesos.Pesos[0][maior(0)][0]).rgb());

    Clica(pesos->findChild<QCheckBox*>(QStringLiteral("EscalaPorNo")));
    EXPECT_TRUE(desenho->LegendaDasGrades().contains(QString::fromUtf8("uma escala por nó")));
    EXPECT_TRUE(desenho->LegendaDoDiagrama(1).contains(QString::fromUtf8("uma escala por nó")));
    for (int32_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const long double peso = mapa.Pesos.Pesos[0][maior(j)][j];
        EXPECT_EQ(cor(0, maior(j), j).rgb(), DesenhoPesos::CorDoSinal(peso).rgb());
        for (int32_t k = 0; k < NosEntrada; ++k)
            EXPECT_EQ(
                cor(0, k, j).rgb(),
                DesenhoPesos::CorDaGrade(mapa.Pesos.Pesos[0][k][j], mapa.EscalasNos[0][j]).rgb())
                << k;
    }
}

TEST_F(Vistas, EscFechaCadaVistaForaDoTreino) {
    CriaSessaoCompleta();
    for (const ItemAnalise& item : TabelaAnalises()) {
        SCOPED_TRACE(item.Nome);
        Aciona(item.Nome);
        QWidget* vista = nullptr;
        for (QWidget* topo : QApplication::topLevelWidgets())
            if (topo->isVisible() && qobject_cast<JanelaDaRede*>(topo)) vista = topo;
        ASSERT_NE(vista, nullptr);
        // From a control of the window, as a user presses it there.
        QWidget* controle = vista->findChild<QAbstractItemView*>();
        if (!controle) controle = vista->findChild<QAbstractButton*>();
        QTest::keyClick(controle ? controle : vista, Qt::Key_Escape);
        EXPECT_FALSE(vista->isVisible());
    }
}

TEST_F(Vistas, SementeDosPesosLargaOBastanteParaOTitulo) {
    int largura = 0, titulo = 0;
    QTimer::singleShot(0, Janela.get(), [&] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        largura = dialogo->width();
        titulo = dialogo->fontMetrics().horizontalAdvance(dialogo->windowTitle());
        dialogo->reject();
    });
    Aciona("MnuSementePesos");
    // Besides the title, a title bar holds the window manager's icon and buttons.
    EXPECT_GE(largura, titulo + 120);
}

// Every menu, with its submenus, the menu bar's own.
void Menus(const QList<QAction*>& acoes, const QString& nome,
           std::map<QString, QList<QAction*>>& menus) {
    menus[nome] = acoes;
    for (QAction* acao : acoes)
        if (acao->menu()) Menus(acao->menu()->actions(), acao->menu()->objectName(), menus);
}

TEST_F(Vistas, CadaItemDeMenuTemTeclaDeAcessoSemRepetirNoMenu) {
    // A recent network, so that "Recentes" has items.
    CriaSessaoCompleta();
    Responde("R1.Rede");
    Aciona("MnuSalvar");
    // The items the window was designed without one.
    const QStringList semTecla = {"MnuSalvarTrei", "MnuCarregarTrei", "MnuSalvarPadrao",
                                  "MnuCarregarPadrao", "MnuDocAjuda"};
    std::map<QString, QList<QAction*>> menus;
    Menus(Janela->menuBar()->actions(), QStringLiteral("barra"), menus);
    ASSERT_GE(menus.size(), 6u);
    for (const auto& [menu, acoes] : menus) {
        std::map<int, QString> teclas;
        for (const QAction* acao : acoes) {
            if (acao->isSeparator()) continue;
            const QKeySequence tecla = QKeySequence::mnemonic(acao->text());
            if (tecla.isEmpty()) {
                EXPECT_TRUE(semTecla.contains(acao->objectName()))
                    << menu.toStdString() << ": " << acao->text().toStdString();
                continue;
            }
            const auto [antes, nova] = teclas.emplace(tecla[0].toCombined(), acao->text());
            EXPECT_TRUE(nova) << menu.toStdString() << ": " << acao->text().toStdString() << " e "
                              << antes->second.toStdString();
        }
    }
    // The buttons of the views, each window on its own.
    for (const ItemAnalise& item : TabelaAnalises()) {
        Aciona(item.Nome);
        for (QWidget* topo : QApplication::topLevelWidgets()) {
            auto* vista = qobject_cast<JanelaDaRede*>(topo);
            if (!vista || !vista->isVisible() || qobject_cast<JanelaCurva*>(vista)) continue;
            std::map<int, QString> teclas;
            for (const QAbstractButton* botao : vista->findChildren<QAbstractButton*>()) {
                if (!botao->isVisible() || botao->text().isEmpty()) continue;  // a table's corner
                const QKeySequence tecla = QKeySequence::mnemonic(botao->text());
                EXPECT_FALSE(tecla.isEmpty()) << botao->text().toStdString();
                if (!tecla.isEmpty())
                    EXPECT_TRUE(teclas.emplace(tecla[0].toCombined(), botao->text()).second)
                        << vista->objectName().toStdString() << ": " << botao->text().toStdString();
            }
        }
    }
}

// Every interface below `raiz`, each child's parent the interface that lists it.
void Percorre(QAccessibleInterface* raiz, const std::function<void(QAccessibleInterface*)>& faz) {
    faz(raiz);
    for (int i = 0; i < raiz->childCount(); ++i) {
        QAccessibleInterface* filho = raiz->child(i);
        ASSERT_NE(filho, nullptr) << raiz->text(QAccessible::Name).toStdString() << " " << i;
        ASSERT_NE(filho->parent(), nullptr);
        // A pop-up menu is a window of its own: Qt names the application as its parent, as a
        // screen reader finds it among the windows once it opens.
        if (filho->role() != QAccessible::PopupMenu)
            EXPECT_EQ(filho->parent()->object(), raiz->object())
                << filho->text(QAccessible::Name).toStdString() << " em "
                << raiz->text(QAccessible::Name).toStdString();
        EXPECT_EQ(raiz->indexOfChild(filho), i);
        Percorre(filho, faz);
    }
}

TEST_F(Vistas, VistasMenusEGradesNaArvoreDeAcessibilidade) {
    CriaSessaoCompleta();
    for (const ItemAnalise& item : TabelaAnalises()) Aciona(item.Nome);
    QAccessibleInterface* aplicacao = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(aplicacao, nullptr);
    QStringList janelas;
    for (int i = 0; i < aplicacao->childCount(); ++i)
        if (aplicacao->child(i)->role() == QAccessible::Window)
            janelas << aplicacao->child(i)->text(QAccessible::Name);
    for (QWidget* topo : QApplication::topLevelWidgets()) {
        auto* vista = qobject_cast<JanelaDaRede*>(topo);
        if (!vista || !vista->isVisible()) continue;
        SCOPED_TRACE(vista->objectName().toStdString());
        EXPECT_TRUE(janelas.contains(vista->windowTitle())) << janelas.join(", ").toStdString();
        QAccessibleInterface* janela = QAccessible::queryAccessibleInterface(vista);
        EXPECT_EQ(janela->role(), QAccessible::Window);
        int controles = 0;
        Percorre(janela, [&](QAccessibleInterface* interface) {
            // Every control a user acts on or reads is named; the curve's own are its window's.
            auto* widget = qobject_cast<QWidget*>(interface->object());
            if (!widget || !widget->isVisible() || qobject_cast<JanelaCurva*>(vista)) return;
            if (qobject_cast<QAbstractButton*>(widget) ||
                qobject_cast<QAbstractItemView*>(widget) ||
                dynamic_cast<DesenhoComDicas*>(widget)) {
                ++controles;
                EXPECT_FALSE(interface->text(QAccessible::Name).isEmpty())
                    << widget->metaObject()->className() << " "
                    << widget->objectName().toStdString();
            }
        });
        if (!qobject_cast<JanelaCurva*>(vista)) EXPECT_GE(controles, 2);
    }

    // The views' menu items, named as the menus show them.
    QAccessibleInterface* barra = QAccessible::queryAccessibleInterface(Janela->menuBar());
    QStringList itens;
    Percorre(barra, [&](QAccessibleInterface* interface) {
        if (interface->role() == QAccessible::MenuItem) itens << interface->text(QAccessible::Name);
    });
    for (const ItemAnalise& item : TabelaAnalises())
        EXPECT_TRUE(itens.contains(QString::fromUtf8(item.Texto).remove('&'))) << item.Nome;

    // The pattern grid: a group of 20 check boxes named by their place and state, under the grid
    // only, the cursor's the focused one once the grid has the focus.
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(Janela->centralWidget());
    QAccessibleInterface* grade = nullptr;
    Percorre(area, [&](QAccessibleInterface* interface) {
        if (interface->role() == QAccessible::CheckBox)
            EXPECT_EQ(interface->parent()->role(), QAccessible::Grouping);
        if (interface->text(QAccessible::Name) == QString::fromUtf8("Grade do padrão"))
            grade = interface;
    });
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->childCount(), 20);
    const TEntrada padrao = Grade(0);
    for (int i = 0; i < 20; ++i) {
        QAccessibleInterface* celula = grade->child(i);
        EXPECT_EQ(celula->role(), QAccessible::CheckBox);
        EXPECT_EQ(celula->object(), Celula(i + 1));
        EXPECT_EQ(celula->state().checked, padrao[i] == 1) << i;
    }
    Desenha(0, TEntrada{});
    Clica(Celula(7));
    EXPECT_EQ(grade->child(6)->text(QAccessible::Name), "linha 2, coluna 3, preenchida");
    EXPECT_TRUE(grade->child(6)->state().checked);
    EXPECT_EQ(grade->child(5)->text(QAccessible::Name), "linha 2, coluna 2, vazia");
    EXPECT_FALSE(grade->child(5)->state().checked);
    // Toggled from the screen reader, as a click does.
    grade->child(5)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Grade(0)[5], 1);
}

}  // namespace
