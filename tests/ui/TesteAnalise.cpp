// What the network learned, in the window: the weights window read back for a network loaded
// from a golden file, its following of the current network and its picture; the robustness
// window against lumivarta-lote for the same files, its refusals and its cancel.

#include <sys/stat.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableWidget>
#include <QTextBrowser>
#include <filesystem>
#include <semaphore>

#include "arquivos/ArquivoRede.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"
#include "tests/ui/ArquivosJanela.h"
#include "ui/Ajuda.h"
#include "ui/JanelaPesos.h"
#include "ui/JanelaRobustez.h"

namespace {

using Analise = Arquivos;

const std::string ArquivoPesos = std::string(LUMIVARTA_FIXTURES) + "/pesos_20-3-2-4.Rede";

// The colour painted at the centre of `retangulo`, to 8 bits a channel.
QRgb CorNoCentro(QWidget* widget, const QRect& retangulo) {
    return widget->grab().toImage().pixel(retangulo.center()) | 0xff000000u;
}

TEST_F(Analise, ItensNoFimDosMenusRedeEPadraoDepoisDeUmSeparador) {
    for (const auto& [menu, itens] :
         {std::pair{"MnuRede", QStringList{"MnuVerPesos", "MnuSaidasDigitos"}},
          std::pair{"MnuPadrao", QStringList{"MnuTesteRobustez", "", "MnuConjuntoTeste"}}}) {
        const QList<QAction*> acoes =
            Janela->menuBar()->findChild<QMenu*>(QString::fromLatin1(menu))->actions();
        ASSERT_GE(acoes.size(), itens.size() + 2) << menu;
        QStringList fim;
        for (qsizetype i = acoes.size() - itens.size(); i < acoes.size(); ++i)
            fim << acoes[i]->objectName();
        EXPECT_EQ(fim, itens) << menu;
        EXPECT_TRUE(acoes[acoes.size() - itens.size() - 1]->isSeparator()) << menu;
    }
    EXPECT_EQ(Menu("MnuVerPesos")->text(), "&Ver Pesos");
    EXPECT_EQ(Menu("MnuSaidasDigitos")->text(), QString::fromUtf8("Saídas por &Dígito"));
    EXPECT_EQ(Menu("MnuTesteRobustez")->text(), "Teste de &Robustez");
}

TEST_F(Analise, VerPesosMostraOsPesosDoArquivoNasCelulasCertas) {
    Dialogos.Arquivos.push_back(QString::fromStdString(ArquivoPesos));
    Aciona("MnuCarregar");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    Aciona("MnuVerPesos");
    auto* form = Janela->findChild<JanelaPesos*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(Caixa("TxtId_Rede")->isVisibleTo(Janela.get()));  // the main window goes on
    EXPECT_EQ(Controle<QLabel>("LblRede")->text(), "Rede \"Pesos\": 20-3-2-4");
    DesenhoPesos* desenho = form->ObtemDesenho();
    ASSERT_TRUE(desenho->ObtemMapa().has_value());
    const MapaPesos& mapa = *desenho->ObtemMapa();

    // Cells written down from the file: input k of the first hidden node j is cell (k / 4, k % 4).
    EXPECT_EQ(mapa.Grades[0][0][0], -0.11L);  // input 1 (row 1, column 1) to N1
    EXPECT_EQ(mapa.Grades[1][1][2], 0.72L);   // input 7 (row 2, column 3) to N2
    EXPECT_EQ(mapa.Grades[2][4][3], -2.03L);  // input 20 (row 5, column 4) to N3
    EXPECT_EQ(mapa.Grades[0][3][1], 1.41L);   // input 14 (row 4, column 2) to N1
    EXPECT_EQ(mapa.Escalas[0], 2.03L);        // the largest magnitude of the layer
    // Every cell against the file as the core reads it.
    const DescricaoRede arquivo = LeRede(ArquivoEntrada::Abre(ArquivoPesos));
    ASSERT_EQ(mapa.NosPorCamada, arquivo.NosPorCamada);
    const TPesosRede& W = RedeAtual().MontaPesos().Pesos;
    for (int32_t k = 0; k < NosEntrada; ++k)
        for (int32_t j = 0; j < 3; ++j) {
            EXPECT_EQ(mapa.Grades[j][k / 4][k % 4], W[0][k][j]) << k << " " << j;
            // Drawn at that cell: the layer's scale, red for negative and blue for positive.
            const QColor cor(CorNoCentro(desenho, desenho->RetanguloDoPeso(0, k, j)));
            EXPECT_EQ(cor.rgb(), DesenhoPesos::CorDaGrade(W[0][k][j], 2.03L).rgb())
                << k << " " << j;
            EXPECT_EQ(cor.red() > cor.blue(), W[0][k][j] < 0) << k << " " << j;
        }
    EXPECT_EQ(mapa.Pesos.Pesos, W);
    // The strongest cell is full red, a weaker one paler.
    EXPECT_EQ(CorNoCentro(desenho, desenho->RetanguloDoPeso(0, 19, 2)),
              DesenhoPesos::CorDoSinal(-1).rgb());
    EXPECT_GT(qGreen(CorNoCentro(desenho, desenho->RetanguloDoPeso(0, 0, 0))),
              qGreen(CorNoCentro(desenho, desenho->RetanguloDoPeso(0, 18, 0))));

    // Hinton diagrams: a full square for the largest magnitude, none for a zero weight.
    EXPECT_EQ(mapa.Escalas[1], 2.0L);
    EXPECT_EQ(mapa.Escalas[2], 3.0L);
    EXPECT_EQ(CorNoCentro(desenho, desenho->RetanguloDoPeso(2, 0, 0)), DesenhoPesos::CorDoSinal(3));
    EXPECT_EQ(CorNoCentro(desenho, desenho->RetanguloDoPeso(2, 0, 1)),
              DesenhoPesos::CorDoSinal(-3));
    EXPECT_EQ(CorNoCentro(desenho, desenho->RetanguloDoPeso(1, 1, 1)), QColor(232, 232, 232));

    // The hints: source, target and the value with 15 significant digits.
    const auto dica = [&](int32_t t, int32_t k, int32_t j) {
        return desenho->DicaEm(desenho->RetanguloDoPeso(t, k, j).center());
    };
    EXPECT_EQ(dica(0, 6, 1), "De: Entrada 7 (linha 2, coluna 3)\nPara: C1 N2\nPeso: 0,72");
    EXPECT_EQ(dica(1, 2, 1), "De: C1 N3\nPara: C2 N2\nPeso: 0,123456789012346");
    EXPECT_EQ(dica(2, 1, 3), QString::fromUtf8("De: C2 N2\nPara: Nó 4 (bit 0)\nPeso: 2"));
    EXPECT_EQ(dica(2, 0, 0), QString::fromUtf8("De: C2 N1\nPara: Nó 1 (bit 3)\nPeso: 3"));
    EXPECT_EQ(desenho->DicaEm(QPoint(1, 1)), "");
}

TEST_F(Analise, VerPesosSegueARedeAtualEExportaPng) {
    Aciona("MnuVerPesos");
    auto* form = Janela->findChild<JanelaPesos*>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->ObtemDesenho()->ObtemMapa().has_value());
    EXPECT_FALSE(Controle<QPushButton>("BtnExportarPesos")->isEnabled());

    CriaRede("R1", {5});
    const auto topologia = [&] { return form->ObtemDesenho()->ObtemMapa()->NosPorCamada; };
    ASSERT_TRUE(form->ObtemDesenho()->ObtemMapa().has_value());
    EXPECT_EQ(topologia(), (TNosPorCamada{20, 5, 4}));
    Escolhe("Nos1", 6);
    EXPECT_EQ(topologia(), (TNosPorCamada{20, 7, 4}));
    EXPECT_EQ(form->ObtemDesenho()->ObtemMapa()->Pesos.Pesos, RedeAtual().MontaPesos().Pesos);

    // At the end of a training run: the trained weights.
    DefineParametros(3, "0,9", "0,5", "Desativado", "30");
    AssociaDigitos(3);
    const TPesosRede antes = RedeAtual().MontaPesos().Pesos;
    Clica("BtnTreinar");
    ASSERT_NE(RedeAtual().MontaPesos().Pesos, antes);
    EXPECT_EQ(form->ObtemDesenho()->ObtemMapa()->Pesos.Pesos, RedeAtual().MontaPesos().Pesos);

    Responde("R1");
    Clica(Controle<QPushButton>("BtnExportarPesos"));
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty())
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_EQ(Dialogos.Chamadas.back().Texto, "Imagem PNG (*.png)");
    EXPECT_EQ(Dialogos.Chamadas.back().NomeProposto, "R1");
    const QImage imagem(Em("R1.png"));
    EXPECT_EQ(imagem.size(), form->ObtemDesenho()->size());

    // A new identification: no connected network, nothing drawn.
    Caixa("TxtId_Rede")->setEnabled(true);
    Digita("TxtId_Rede", "R2");
    Clica("BtnId_Rede");
    EXPECT_FALSE(form->ObtemDesenho()->ObtemMapa().has_value());
    EXPECT_FALSE(Controle<QPushButton>("BtnExportarPesos")->isEnabled());
    // A loaded file.
    Dialogos.Arquivos.push_back(QString::fromStdString(ArquivoPesos));
    Aciona("MnuCarregar");
    EXPECT_EQ(topologia(), (TNosPorCamada{20, 3, 2, 4}));
}

// The picture goes through the programs' one save: through a link to the file it names, and a
// FIFO (which would block a plain open for ever) refused with its name, left as it was.
TEST_F(Analise, ExportarPngPorUmLinkGravaOArquivoApontadoERecusaUmaFifo) {
    CriaRede("R1", {5});
    Aciona("MnuVerPesos");
    std::filesystem::create_symlink("real.png", Pasta.Caminho / "link.png");
    ASSERT_EQ(mkfifo((Pasta / "fifo.png").c_str(), 0644), 0);
    Dialogos.Respostas = {true, true};  // yes, write over what is there
    Responde("link.png");
    Clica(Controle<QPushButton>("BtnExportarPesos"));
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty())
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_TRUE(std::filesystem::is_symlink(Pasta.Caminho / "link.png"));
    EXPECT_FALSE(QImage(Em("real.png")).isNull());

    Responde("fifo.png");
    Clica(Controle<QPushButton>("BtnExportarPesos"));
    ASSERT_EQ(Dialogos.Textos(Tipo::Erro).size(), 1u);
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro)[0].contains(Em("fifo.png")))
        << Dialogos.Textos(Tipo::Erro)[0].toStdString();
    EXPECT_TRUE(std::filesystem::is_fifo(Pasta.Caminho / "fifo.png"));
}

TEST_F(Analise, TesteDeRobustezRecusaComOsTextosDeTreinar) {
    const auto recusa = [&] {
        const std::size_t antes = Dialogos.Chamadas.size();
        Aciona("MnuTesteRobustez");
        const auto* form = Janela->findChild<JanelaRobustez*>();
        EXPECT_TRUE(!form || !form->isVisible());
        EXPECT_EQ(Dialogos.Chamadas.size(), antes + 1);
        return Dialogos.Chamadas.back().Texto;
    };
    EXPECT_EQ(recusa(), "Defina a Arquitetura da Rede Primeiro");
    CriaRede("R1", {4});
    EXPECT_EQ(recusa(), "Defina o Treinamento da Rede Primeiro");
    DefineParametros(3, "0,9", "0,5", "Desativado", "30");
    AssociaDigitos(2);
    EXPECT_EQ(recusa(), QString::fromUtf8("Nem todos os padrões estão associados"));
    AssociaDigitos(3);
    Aciona("MnuTesteRobustez");
    auto* form = Janela->findChild<JanelaRobustez*>();
    ASSERT_TRUE(form && form->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->ObtemResultados().empty(); }));

    // Shown, a change that leaves the patterns incomplete clears the results and says why, in
    // the window only; "Testar" then refuses with the box.
    const std::size_t caixas = Dialogos.Chamadas.size();
    Escolhe("CBNum_Padrao", 3);
    QTest::qWait(20);
    EXPECT_TRUE(form->ObtemResultados().empty());
    EXPECT_EQ(Controle<QTableWidget>("TabelaRobustez")->rowCount(), 0);
    EXPECT_EQ(Controle<QLabel>("LblSituacao")->text(),
              QString::fromUtf8("Nem todos os padrões estão associados"));
    EXPECT_EQ(Dialogos.Chamadas.size(), caixas);
    Clica(Controle<QPushButton>("BtnTestar"));
    EXPECT_EQ(Dialogos.Textos(Tipo::Mensagem).back(),
              QString::fromUtf8("Nem todos os padrões estão associados"));
    // Completed again, it tests by itself.
    AssociaDigitos(4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ObtemResultados().empty(); }));
    EXPECT_EQ(form->ObtemResultados().front().Padroes.size(), 4u);
}

TEST_F(Analise, TesteDeRobustezIgualAoDoLoteParaOsMesmosArquivos) {
    const std::string pasta = Pasta.Caminho.string();
    for (const char* nome : {"Curto.Treino", "Digitos.Padrao"}) CopiaFixture(pasta, nome);
    const Execucao criada = ExecutaLote(
        pasta, {"--semente", "4", "criar-rede", "R", "8", "carregar-treino", "Curto.Treino",
                "carregar-padroes", "Digitos.Padrao", "treinar", "salvar-rede", "R"});
    ASSERT_EQ(criada.Status, 0) << criada.Erros;
    const Execucao testada =
        ExecutaLote(pasta, {"--json", "--separador", ",", "carregar-rede", "R.Rede",
                            "carregar-treino", "Curto.Treino", "carregar-padroes", "Digitos.Padrao",
                            "testar", "1", "testar", "2", "testar", "3"});
    ASSERT_EQ(testada.Status, 0) << testada.Erros;
    const std::vector<ValorJson> passos = LeLinhasJson(testada.Saida);
    ASSERT_EQ(passos.size(), 6u);

    for (const char* arquivo : {"R.Rede", "Curto.Treino", "Digitos.Padrao"}) Responde(arquivo);
    Aciona("MnuCarregar");
    Aciona("MnuCarregarTrei");
    Aciona("MnuCarregarPadrao");
    ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    Aciona("MnuTesteRobustez");
    auto* form = Janela->findChild<JanelaRobustez*>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->ObtemResultados().empty(); }));
    const auto* tabela = Controle<QTableWidget>("TabelaRobustez");
    ASSERT_EQ(tabela->rowCount(), 17);  // the 16 patterns and the totals

    bool algumErro = false;
    for (int32_t k = 1; k <= 3; ++k) {
        const ValorJson& lote = passos[2 + k];
        const ResultadoTeste& janela = form->ObtemResultados()[k - 1];
        ASSERT_EQ(janela.K, k);
        for (int p = 0; p < 16; ++p) {
            const ValorJson& padrao = lote["padroes"][p];
            EXPECT_EQ(tabela->item(p, 0)->text(), QString::number(p));
            EXPECT_EQ(tabela->item(p, 1)->text().toStdString(), padrao["hexa"].Texto);
            EXPECT_EQ(tabela->item(p, 2)->text(),
                      padrao["certo"].Booleano ? "sim" : QString::fromUtf8("não"));
            const auto certas = static_cast<int64_t>(padrao["variantes_certas"].Numero);
            const auto variantes = static_cast<int64_t>(padrao["variantes"].Numero);
            EXPECT_EQ(variantes, NumVariantes(k));
            EXPECT_EQ(tabela->item(p, 2 + k)->toolTip().toStdString(),
                      FormataInteiro(certas) + " de " + FormataInteiro(variantes))
                << "K " << k << ", padrão " << p;
            EXPECT_EQ(tabela->item(p, 2 + k)->text().toStdString(),
                      TextoPercentual(static_cast<long double>(certas) / variantes, ','));
            algumErro = algumErro || certas != variantes;
        }
        for (int d = 0; d < 16; ++d) {
            int64_t soma = 0;
            for (int l = 0; l < 16; ++l) {
                EXPECT_EQ(janela.Matriz[d][l], lote["matriz"][d][l].Numero)
                    << "K " << k << " [" << d << "][" << l << "]";
                soma += janela.Matriz[d][l];
            }
            EXPECT_EQ(soma, NumVariantes(k)) << "K " << k << ", linha " << d;
        }
        EXPECT_EQ(tabela->item(16, 2 + k)->text().toStdString(),
                  TextoPercentual(static_cast<long double>(lote["taxa_acerto"].Numero), ','));
    }
    EXPECT_TRUE(algumErro) << "a rede lê todas as variantes: o teste não distingue contagens";

    // The heat map draws the chosen K; a cell's fill is its share of the row.
    MapaConfusao* mapa = form->ObtemMapa();
    EXPECT_EQ(mapa->ObtemTeste()->K, 1);
    Escolhe("CBKMatriz", 2);
    ASSERT_EQ(mapa->ObtemTeste()->K, 3);
    const ResultadoTeste& tres = form->ObtemResultados()[2];
    EXPECT_EQ(CorNoCentro(mapa, mapa->RetanguloDaCelula(5, 8)),
              MapaConfusao::CorDaParte(static_cast<long double>(tres.Matriz[5][8]) / 1140 /
                                       mapa->MaiorParte())
                  .rgb());
    // The full colour is the largest share of the matrix.
    int64_t maior = 0;
    for (const auto& linha : tres.Matriz)
        maior = std::max(maior, *std::max_element(linha.begin(), linha.end()));
    EXPECT_EQ(mapa->MaiorParte(), static_cast<long double>(maior) / 1140);
    EXPECT_EQ(mapa->DicaEm(mapa->RetanguloDaCelula(10, 11).center()).toStdString(),
              "Desenhado A, lido B: " + FormataInteiro(tres.Matriz[10][11]) + " de 1140 (" +
                  TextoPercentual(static_cast<long double>(tres.Matriz[10][11]) / 1140, ',') + ")");
}

TEST_F(Analise, CancelarNaoDeixaNadaPelaMetade) {
    CriaRede("R1", {6});
    DefineParametros(4, "0,9", "0,5", "Desativado", "30");
    AssociaDigitos(4);
    Aciona("MnuTesteRobustez");
    auto* form = Janela->findChild<JanelaRobustez*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->ObtemResultados().empty(); }));

    // The next test is held after its first pattern until the test lets it go.
    std::binary_semaphore liberado(0);
    form->DefineEsperaPorPadrao([&] {
        liberado.acquire();
        liberado.release();
    });
    Clica(Controle<QPushButton>("BtnTestar"));
    ASSERT_TRUE(form->Testando());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Controle<QProgressBar>("BarraTeste")->value() > 0; }));
    // Under way: the last results are gone, the window paints and offers only "Cancelar".
    EXPECT_TRUE(form->ObtemResultados().empty());
    EXPECT_EQ(Controle<QTableWidget>("TabelaRobustez")->rowCount(), 0);
    EXPECT_TRUE(Controle<QPushButton>("BtnCancelar")->isEnabled());
    EXPECT_FALSE(Controle<QPushButton>("BtnExportarRobustez")->isEnabled());

    Clica(Controle<QPushButton>("BtnCancelar"));
    liberado.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->FiosEmCurso() == 0; }));
    QTest::qWait(20);
    EXPECT_FALSE(form->Testando());
    EXPECT_TRUE(form->ObtemResultados().empty());
    EXPECT_EQ(Controle<QTableWidget>("TabelaRobustez")->rowCount(), 0);
    EXPECT_FALSE(form->ObtemMapa()->ObtemTeste().has_value());
    EXPECT_FALSE(Controle<QPushButton>("BtnExportarRobustez")->isEnabled());
    EXPECT_FALSE(Controle<QPushButton>("BtnCancelar")->isEnabled());
    EXPECT_EQ(Controle<QLabel>("LblSituacao")->text(), "Teste cancelado: nada foi mostrado.");
    EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());

    // A test let run to its end shows everything again, and exports it.
    form->DefineEsperaPorPadrao(nullptr);
    Clica(Controle<QPushButton>("BtnTestar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->ObtemResultados().empty(); }));
    EXPECT_EQ(Controle<QTableWidget>("TabelaRobustez")->rowCount(), 5);
    Responde("robustez");
    Clica(Controle<QPushButton>("BtnExportarRobustez"));
    EXPECT_EQ(Dialogos.Chamadas.back().Texto, "Planilha CSV (*.csv)");
    EXPECT_EQ(LeBytes(Pasta / "robustez.csv").substr(0, 19), "Padrão;Lido;Certo;");
}

TEST_F(Analise, F1NasJanelasMostraOSeuTopico) {
    CriaRede("R1", {3});
    DefineParametros(1, "0,9", "0,5", "Desativado", "5");
    AssociaDigitos(1);
    Aciona("MnuVerPesos");
    Aciona("MnuTesteRobustez");
    for (const auto& [janela, contexto] :
         {std::pair<QWidget*, int>{Janela->findChild<JanelaPesos*>(), ContextoPesos},
          std::pair<QWidget*, int>{Janela->findChild<JanelaRobustez*>(), ContextoRobustez}}) {
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        QTest::keyClick(janela, Qt::Key_F1);
        PopupAjuda* popup = Janela->ObtemAjuda().ObtemPopup();
        ASSERT_NE(popup, nullptr) << contexto;
        EXPECT_EQ(popup->ObtemContexto(), contexto);
        EXPECT_FALSE(
            popup->findChild<QLabel*>()->text().contains(QString::fromUtf8("não encontrado")));
        popup->close();
    }
    // And the contents page links both topics.
    Menu("MnuDocAjuda")->trigger();
    const QString html = Janela->ObtemAjuda().ObtemJanelaConteudo()->toHtml();
    EXPECT_TRUE(html.contains("topico11.html"));
    EXPECT_TRUE(html.contains("topico12.html"));
}

}  // namespace

// The three views open beside the main window as the manual does, wholly on the screen.
TEST_F(Analise, JanelasNovasAbremInteirasNaTela) {
    CriaSessaoCompleta();
    const QRect tela = Janela->screen()->availableGeometry();
    const std::pair<const char*, QWidget*> vistas[] = {
        {"MnuCurvaErro", nullptr}, {"MnuVerPesos", nullptr}, {"MnuTesteRobustez", nullptr}};
    for (auto [item, vista] : vistas) {
        Aciona(item);
        for (QWidget* topo : QApplication::topLevelWidgets())
            if (topo->isVisible() && topo->parentWidget() == Janela.get()) vista = topo;
        ASSERT_NE(vista, nullptr) << item;
        // Wholly on the screen where its least size fits there, else from its top left corner.
        const QSize menor = vista->minimumSize();
        if (menor.width() <= tela.width() && menor.height() <= tela.height())
            EXPECT_TRUE(tela.contains(vista->frameGeometry())) << item;
        else
            EXPECT_TRUE(tela.contains(vista->frameGeometry().topLeft())) << item;
        vista->close();
    }
}
