// The robustness window's chart of the share read right per number of cells flipped and its map of
// the cells that decide, both against lumivarta-lote run on the same files; the networks tested
// before stay drawn, labelled by what tells them apart, until cleared.

#include <QAccessible>
#include <QLineSeries>
#include <QSpinBox>
#include <sstream>

#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"
#include "tests/ui/ArquivosJanela.h"
#include "ui/GraficoNiveis.h"
#include "ui/JanelaRobustez.h"
#include "ui/MapaDecisivas.h"

namespace {

// Runs the same network files through lumivarta-lote and through the window, and takes the JSON
// that the tool prints as the expected result. PreparaELote has to run first, because it leaves in
// Pasta the files that AbreNaJanela then loads; AbreNaJanela returns once the chart is up to date.
// From there the tests read the window's stored results, chart, exported CSV and cell map. The
// sample size below goes both to the tool's options and to the window's spin box, since the counts
// agree only when both sides draw equally many samples.
constexpr int64_t Amostras = 40;

class RobustezNiveis : public Arquivos {
  protected:
    // A network trained by lumivarta-lote, saved as R.Rede beside its training and patterns, and
    // what the steps `testes` (when any) print for it with the options `opcoes`.
    std::vector<ValorJson> PreparaELote(const std::vector<std::string>& opcoes,
                                        const std::vector<std::string>& testes) {
        const std::string pasta = Pasta.Caminho.string();
        for (const char* nome : {"Curto.Treino", "Digitos.Padrao"}) CopiaFixture(pasta, nome);
        // The fixed seed keeps the network the same from one execution to the next; 8 is its
        // single hidden layer, seen later in the label "20-8-4".
        const Execucao criada = ExecutaLote(
            pasta, {"--semente", "4", "criar-rede", "R", "8", "carregar-treino", "Curto.Treino",
                    "carregar-padroes", "Digitos.Padrao", "treinar", "salvar-rede", "R"});
        EXPECT_EQ(criada.Status, 0) << criada.Erros;
        // A caller that passes no steps wants only the files on disk, so the second execution is
        // skipped and the result is empty.
        if (testes.empty()) return {};
        std::vector<std::string> argumentos = opcoes;
        for (const char* passo : {"carregar-rede", "R.Rede", "carregar-treino", "Curto.Treino",
                                  "carregar-padroes", "Digitos.Padrao"})
            argumentos.emplace_back(passo);
        // The command line is options, then three loads, then the tests. Under --json each load
        // yields a value too, so the first test's result is at index 3 and one test gives four
        // values.
        argumentos.insert(argumentos.end(), testes.begin(), testes.end());
        const Execucao testada = ExecutaLote(pasta, argumentos);
        EXPECT_EQ(testada.Status, 0) << testada.Erros;
        return LeLinhasJson(testada.Saida);
    }

    // Loads the same files into the window and opens the robustness window on them.
    JanelaRobustez* AbreNaJanela() {
        // The answers are queued in the order in which the three load items below ask for a file;
        // changing one order without the other would hand a file to the wrong loader.
        for (const char* arquivo : {"R.Rede", "Curto.Treino", "Digitos.Padrao"}) Responde(arquivo);
        Aciona("MnuCarregar");
        Aciona("MnuCarregarTrei");
        Aciona("MnuCarregarPadrao");
        EXPECT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
        Aciona("MnuTesteRobustez");
        auto* form = Janela->findChild<JanelaRobustez*>();
        // ASSERT macros need a void function, so a failure here is only recorded and `form` may be
        // returned null. Callers check it before use.
        EXPECT_TRUE(form && QTest::qWaitFor([&] { return form->AtualNoGrafico(); }));
        return form;
    }
};

// Splits at each ';' with no handling of quotes. std::getline yields nothing after a final
// separator, so "a;b;" would give two cells; the check on the last character adds the empty third.
// The rows of K 0 to 3 end that way, their seed being empty.
std::vector<std::string> Celulas(const std::string& linha) {
    std::vector<std::string> celulas;
    std::stringstream texto(linha);
    for (std::string celula; std::getline(texto, celula, ';');) celulas.push_back(celula);
    if (!linha.empty() && linha.back() == ';') celulas.emplace_back();
    return celulas;
}

TEST_F(RobustezNiveis, NiveisECsvIguaisAoLote) {
    const std::vector<ValorJson> passos = PreparaELote(
        {"--json", "--separador", ",", "--amostras", FormataInteiro(Amostras)}, {"testar", "0-10"});
    ASSERT_EQ(passos.size(), 4u);
    const ValorJson& lote = passos[3];
    JanelaRobustez* form = AbreNaJanela();
    ASSERT_NE(form, nullptr);
    // The sample size asked for holds at the next test; the same weights keep one line.
    auto* amostras = Controle<QSpinBox>("TxtAmostras");
    amostras->setValue(static_cast<int>(Amostras));
    Clica(Controle<QPushButton>("BtnTestar"));
    // The chart may still count as up to date from the test made on opening, so the wait also
    // demands the new sample size.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return form->AtualNoGrafico() && form->ObtemTestadas().back().Amostras == Amostras;
    }));
    ASSERT_EQ(form->ObtemTestadas().size(), 1u);
    const QString amostra = Controle<QLabel>("LblAmostra")->text();
    EXPECT_TRUE(amostra.contains("40 sorteadas") && amostra.contains("semente 1900 + K"))
        << amostra.toStdString();

    const std::vector<ResultadoTeste>& niveis = form->ObtemTestadas().back().Niveis;
    ASSERT_EQ(niveis.size(), 11u);
    ASSERT_EQ(lote["niveis"].Lista.size(), 11u);
    Responde("niveis");
    Clica(Controle<QPushButton>("BtnExportarNiveis"));
    std::stringstream csv(LeBytes(Pasta / "niveis.csv"));
    std::string linha;
    std::getline(csv, linha);
    EXPECT_EQ(linha,
              "Rede;Células trocadas;Desenhos lidos;Lidos certo;Acerto (%);Desenhos por padrão;"
              "Semente da amostra");
    // value(0) gives null for an empty list, where indexing would be invalid; the assertion then
    // ends the test cleanly.
    const QLineSeries* serie = form->ObtemGrafico()->ObtemSeries().value(0);
    ASSERT_NE(serie, nullptr);
    // If every drawing were read right, the two counts would be equal at each level and a mix-up
    // between them would pass unnoticed.
    bool algumErro = false;
    for (int32_t k = 0; k <= 10; ++k) {
        const ValorJson& nivel = lote["niveis"][k];
        const auto lidos = static_cast<int64_t>(nivel["variantes"].Numero);
        const auto certos = static_cast<int64_t>(nivel["variantes_certas"].Numero);
        EXPECT_EQ(niveis[k].K, k);
        EXPECT_EQ(niveis[k].Amostrado, nivel["amostrado"].Booleano) << "K " << k;
        EXPECT_EQ(niveis[k].DesenhosLidos(), lidos) << "K " << k;
        EXPECT_EQ(niveis[k].DesenhosCertos(), certos) << "K " << k;
        EXPECT_NEAR(static_cast<double>(niveis[k].TaxaAcerto()),
                    static_cast<double>(nivel["taxa_acerto"].Numero), 1e-12);
        // The chart plots percent while the JSON rate is a fraction: 3 right of 4 is 75 here and
        // 0.75 there.
        EXPECT_DOUBLE_EQ(serie->at(k).y(), 100.0 * static_cast<double>(certos) / lidos);
        algumErro = algumErro || certos != lidos;

        ASSERT_TRUE(std::getline(csv, linha)) << "K " << k;
        const std::vector<std::string> celulas = Celulas(linha);
        ASSERT_EQ(celulas.size(), 7u) << linha;
        EXPECT_EQ(celulas[0],
                  "20-8-4 · momento 0,9 · aprendizado 0,3 · pesos como lidos do arquivo");
        EXPECT_EQ(celulas[1], FormataInteiro(k));
        EXPECT_EQ(celulas[2], FormataInteiro(lidos));
        EXPECT_EQ(celulas[3], FormataInteiro(certos));
        EXPECT_EQ(celulas[4], FormataFixo(100.0L * certos / lidos, 1, ','));
        // K 0 has one drawing per pattern, K 1 to 3 have NumVariantes(k), and from K 4 on the
        // sample size of 40 applies.
        EXPECT_EQ(celulas[5], FormataInteiro(k == 0 ? 1 : k <= 3 ? NumVariantes(k) : Amostras));
        // Only sampled levels have a seed: K 4 shows 1904 and K 10 shows 1910, while K 0 to 3
        // leave the cell empty.
        EXPECT_EQ(celulas[6], k <= 3 ? "" : FormataInteiro(1900 + k));
    }
    EXPECT_TRUE(algumErro) << "a rede lê todos os desenhos: o teste não distingue contagens";
    // One network was tested, so nothing may follow the row of K 10.
    EXPECT_FALSE(std::getline(csv, linha));
}

TEST_F(RobustezNiveis, RedesAnterioresFicamNoGraficoAteLimpar) {
    PreparaELote({}, {});
    JanelaRobustez* form = AbreNaJanela();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(Controle<QPushButton>("BtnLimparAnteriores")->isEnabled());
    // Trained on in the window: its own test follows, the file's weights stay drawn.
    Clica("BtnTreinar");
    // Two results must exist and the chart must show the latest; the size alone could be reached
    // before the drawing. Training comes first, hence a limit of 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form->ObtemTestadas().size() == 2 && form->AtualNoGrafico(); }, 10000));
    const QList<QLineSeries*>& series = form->ObtemGrafico()->ObtemSeries();
    ASSERT_EQ(series.size(), 2);
    // Both networks share layers, momento and aprendizado, so the names carry just the origin of
    // the weights.
    EXPECT_EQ(series[0]->name(), "pesos como lidos do arquivo");
    EXPECT_EQ(series[1]->name(), "rodadas 1 a 40");
    EXPECT_GT(series[1]->pen().widthF(), series[0]->pen().widthF());  // the current one stands out
    // Differing counts at K 2 show that the second test did not overwrite the first one's results.
    EXPECT_NE(form->ObtemTestadas()[0].Niveis[2].DesenhosCertos(),
              form->ObtemTestadas()[1].Niveis[2].DesenhosCertos());

    Clica(Controle<QPushButton>("BtnLimparAnteriores"));
    ASSERT_EQ(form->ObtemGrafico()->ObtemSeries().size(), 1);
    // With no other line to be told apart from, the name returns to the layers and parameters.
    EXPECT_EQ(form->ObtemGrafico()->ObtemSeries()[0]->name(),
              "20-8-4 · momento 0,9 · aprendizado 0,3");
    EXPECT_FALSE(Controle<QPushButton>("BtnLimparAnteriores")->isEnabled());
}

TEST_F(RobustezNiveis, CelulasQueDecidemIguaisAoLote) {
    const std::vector<ValorJson> passos =
        PreparaELote({"--json", "--separador", ","}, {"testar", "1"});
    ASSERT_EQ(passos.size(), 4u);
    JanelaRobustez* form = AbreNaJanela();
    ASSERT_NE(form, nullptr);
    MapaDecisivas* mapa = form->ObtemDecisivas();
    int decisivas = 0;
    for (int32_t p = 0; p < 16; ++p) {
        const ValorJson& padrao = passos[3]["padroes"][p];
        // Indexes the tool's list by cell number, leaving null where it names no deciding cell.
        // The pointers refer into `passos`, which outlives the loop; at() throws on a number
        // outside the grid.
        std::array<const ValorJson*, NosEntrada> doLote{};
        for (const ValorJson& celula : padrao["celulas_decisivas"].Lista)
            doLote.at(static_cast<std::size_t>(celula["celula"].Numero)) = &celula;
        const TEntrada& desenho = form->ObtemTestadas().back().Amostra.Padroes[p];
        for (int32_t c = 0; c < NosEntrada; ++c) {
            const CelulaDecisiva* celula = mapa->ObtemCelula(p, c);
            const auto& virada = celula->ObtemVirada();
            // Has to be an assertion, since the lines below dereference both sides once `virada`
            // holds a value.
            ASSERT_EQ(virada.has_value(), doLote[c] != nullptr)
                << "padrão " << p << ", célula " << c;
            EXPECT_EQ(celula->Marcada(), desenho[c] > 0);
            const QString nome =
                QAccessible::queryAccessibleInterface(const_cast<CelulaDecisiva*>(celula))
                    ->text(QAccessible::Name);
            // Cells run row by row, four to a row, and the name counts from 1: c = 5 gives row 2,
            // column 2, and c = 19 gives row 5, column 4.
            EXPECT_TRUE(nome.startsWith(
                QStringLiteral("linha %1, coluna %2, ").arg(c / 4 + 1).arg(c % 4 + 1)))
                << nome.toStdString();
            EXPECT_EQ(nome.contains("decisiva"), virada.has_value()) << nome.toStdString();
            // A cell that does not decide stays white and has no fall to compare.
            if (!virada) {
                EXPECT_EQ(celula->CorDoFundo(), QColor(Qt::white));
                continue;
            }
            ++decisivas;
            EXPECT_EQ(virada->Lido, (*doLote[c])["lido"].Numero);
            EXPECT_NEAR(static_cast<double>(virada->Queda),
                        static_cast<double>((*doLote[c])["queda"].Numero), 1e-12);
            EXPECT_EQ(celula->CorDoFundo(), MapaDecisivas::CorDaQueda(virada->Queda));
            EXPECT_TRUE(nome.contains(QString::fromStdString("lê " + FormataHexa(virada->Lido, 1) +
                                                             ", a leitura cai " +
                                                             FormataFixo(virada->Queda, 2, ','))))
                << nome.toStdString();
        }
    }
    // With no deciding cell on either side the loop would pass without having compared a single
    // fall.
    EXPECT_GT(decisivas, 0) << "nenhuma célula decide: o teste não distingue";
    // Screen readers reach each cell from the window, under its digit's grid.
    QAccessibleInterface* celula =
        QAccessible::queryAccessibleInterface(const_cast<CelulaDecisiva*>(mapa->ObtemCelula(3, 5)));
    QAccessibleInterface* grade = celula->parent();
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->role(), QAccessible::Grouping);
    EXPECT_TRUE(grade->text(QAccessible::Name).startsWith("Dígito 3"))
        << grade->text(QAccessible::Name).toStdString();
    EXPECT_EQ(grade->child(5), celula);
    // Climbs the parents until the window's own interface; running out of parents leaves null,
    // which means the cell is cut off from the window.
    QAccessibleInterface* acima = grade;
    while (acima && acima->object() != form) acima = acima->parent();
    EXPECT_NE(acima, nullptr);
    // A larger fall is darker.
    EXPECT_LT(MapaDecisivas::CorDaQueda(0.8L).lightness(),
              MapaDecisivas::CorDaQueda(0.2L).lightness());
}

}  // namespace
