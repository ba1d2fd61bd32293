// The test set in the window ("Conjunto de Teste...", the test error in "Curva de Erro", the stop
// on it) and "Ruído no Treinamento...": the same files, numbers and weights as lumivarta-lote.

#include <QChart>
#include <QCheckBox>
#include <QLineSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <fstream>

#include "comandos/Sessao.h"
#include "comandos/TestePadroes.h"
#include "learning/HistoricoCurvas.h"
#include "learning/MarcasEixo.h"
#include "plataforma/LeituraJson.h"
#include "plataforma/TextoNumero.h"
#include "tests/lote/ApoioLote.h"
#include "tests/ui/ArquivosJanela.h"
#include "ui/JanelaConjuntoTeste.h"
#include "ui/JanelaCurva.h"

namespace {

class ConjuntoTesteJanela : public Arquivos {
  protected:
    void SetUp() override {
        Arquivos::SetUp();
        for (const char* nome : {"W1.Treino", "Digitos.Padrao"}) CopiaFixture(Pasta.Caminho, nome);
    }

    // Network "R" of 10 hidden nodes from the window's first seed, with W1.Treino and the 16
    // digits read through the menus, as the command line's `Inicio` makes it.
    void PreparaRede() {
        CriaRede("R", {10});
        for (const char* arquivo : {"W1.Treino", "Digitos.Padrao"}) Responde(arquivo);
        Aciona("MnuCarregarTrei");
        Aciona("MnuCarregarPadrao");
        ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
    }
    // The same start on the command line, then `passos`.
    Execucao Lote(std::vector<std::string> antes, const std::vector<std::string>& passos) {
        antes.insert(
            antes.end(),
            {"--json", "--separador", ",", "--semente", FormataInteiro(Semente), "criar-rede", "R",
             "10", "carregar-treino", "W1.Treino", "carregar-padroes", "Digitos.Padrao"});
        antes.insert(antes.end(), passos.begin(), passos.end());
        Execucao execucao = ExecutaLote(Pasta.Caminho, antes);
        EXPECT_EQ(execucao.Status, 0) << execucao.Erros;
        return execucao;
    }
    // The JSON line of the step `passo`, the last one of that name.
    static ValorJson Passo(const Execucao& execucao, const std::string& passo) {
        ValorJson achado;
        for (ValorJson& linha : LeLinhasJson(execucao.Saida))
            if (linha["passo"].Texto == passo) achado = std::move(linha);
        return achado;
    }
    JanelaConjuntoTeste* AbreConjunto() {
        Aciona("MnuConjuntoTeste");
        auto* janela = Janela->findChild<JanelaConjuntoTeste*>();
        EXPECT_TRUE(janela && janela->isVisible());
        return janela;
    }
    // The drawings the window's session holds.
    const ConjuntoTeste* Conjunto() const { return SessaoDaJanela().ObtemConjuntoTeste(); }
    const Sessao& SessaoDaJanela() const { return Janela->ObtemSessao(); }
};

TEST_F(ConjuntoTesteJanela, ErroDeTesteNaJanelaNoSeuCsvENoLoteSaoOsMesmosNumeros) {
    const Execucao lote =
        Lote({}, {"gerar-teste", "1", "2", "salvar-teste", "T", "treinar", "salvar-curva", "C"});
    PreparaRede();
    AbreConjunto();
    Responde("T.Teste");
    Clica(Controle<QPushButton>("BtnCarregarTeste"));
    ASSERT_EQ(Conjunto()->ObtemDesenhos().size(), 32u);
    Aciona("MnuCurvaErro");
    Clica("BtnTreinar");

    // The curve's test error, measured at the rounds the command line measures.
    const auto& execucoes = Janela->ObtemHistoricoCurvas().ObtemExecucoes();
    ASSERT_EQ(execucoes.size(), 1u);
    const std::vector<PontoTeste>& teste = execucoes[0]->Curva.ObtemTeste();
    const ValorJson treinar = Passo(lote, "treinar");
    ASSERT_GT(teste.size(), 100u) << "every n-th round of 2000";
    EXPECT_EQ(teste[1].Rodada - teste[0].Rodada, treinar["intervalo_teste"].Numero);
    // The JSON line's numbers are written with 15 significant digits.
    const auto Igual = [](double janela, const ValorJson& doLote) {
        return FormataGeral(janela, '.') == FormataGeral(static_cast<double>(doLote.Numero), '.');
    };
    EXPECT_TRUE(Igual(teste.back().Erro, treinar["erro_teste"]));
    EXPECT_TRUE(Igual(teste.back().Acerto, treinar["acerto_teste"]));
    const auto menor = std::min_element(
        teste.begin(), teste.end(), [](const auto& a, const auto& b) { return a.Erro < b.Erro; });
    EXPECT_EQ(menor->Rodada, treinar["rodada_menor_erro_teste"].Numero);
    // Its CSV, every round and every test column, is the command line's to the byte.
    Janela->ObtemJanelaCurva()->GravaCsv(Em("J.csv"));
    EXPECT_EQ(LeBytes(Pasta / "J.csv"), LeBytes(Pasta / "C.csv"));
    // The curve draws it dashed beside the run, says so in its legend, and the read-out at a
    // round gives the test error last measured by then.
    JanelaCurva* curva = Janela->ObtemJanelaCurva();
    auto* corrida = static_cast<QLineSeries*>(curva->ObtemGrafico()->series().value(0));
    ASSERT_NE(corrida, nullptr);
    const QString leitura = curva->LeituraEm(
        curva->ObtemGrafico()->mapToPosition(corrida->at(corrida->count() * 3 / 4), corrida));
    const int rodada = leitura.section(' ', 1, 1).toInt();
    const auto medido = std::prev(
        std::upper_bound(teste.begin(), teste.end(), rodada,
                         [](int r, const PontoTeste& ponto) { return r < ponto.Rodada; }));
    ASSERT_GT(rodada, teste[0].Rodada) << leitura.toStdString();
    EXPECT_TRUE(leitura.contains(QString::fromStdString(
        " · erro de teste " + TextoLeitura(medido->Erro, ',') + " (acerto " +
        TextoPercentual(medido->Acerto, ',') + ") na rodada " + FormataInteiro(medido->Rodada))))
        << leitura.toStdString();
    bool tracejada = false;
    for (QAbstractSeries* serie : curva->ObtemGrafico()->series())
        if (serie->name().endsWith(" (teste)"))
            tracejada = static_cast<QLineSeries*>(serie)->pen().style() == Qt::DashLine &&
                        static_cast<QLineSeries*>(serie)->count() == static_cast<int>(teste.size());
    EXPECT_TRUE(tracejada);
}

TEST_F(ConjuntoTesteJanela, JanelaIgualALinhaDeComandoParaAMesmaSementeEORuido) {
    std::vector<std::string> redes;
    for (const int32_t k : {0, 2}) {
        SCOPED_TRACE(k);
        CriaJanela(',');
        const std::string nome = "K" + FormataInteiro(k);
        Lote({"--ruido", FormataInteiro(k)}, {"treinar", "salvar-rede", nome + "L"});
        Dialogos.Ruidos.push_back(k);
        Aciona("MnuRuido");
        EXPECT_EQ(SessaoDaJanela().ObtemRuido(), k);
        PreparaRede();
        Clica("BtnTreinar");
        Responde(nome + "J.Rede");
        Aciona("MnuSalvar");
        ASSERT_TRUE(Dialogos.Textos(Tipo::Erro).empty());
        EXPECT_EQ(LeBytes(Pasta / (nome + "J.Rede")), LeBytes(Pasta / (nome + "L.Rede")));
        redes.push_back(LeBytes(Pasta / (nome + "J.Rede")));
        const std::string rotulo =
            RotuloCompleto(Janela->ObtemHistoricoCurvas().ObtemExecucoes().back()->Identidade, ',');
        EXPECT_EQ(rotulo.find(" · ruído 2") != std::string::npos, k == 2) << rotulo;
    }
    EXPECT_NE(redes[0], redes[1]) << "the noise changed nothing";
    // A cancelled dialog keeps the noise.
    Aciona("MnuRuido");
    EXPECT_EQ(SessaoDaJanela().ObtemRuido(), 2);
}

TEST_F(ConjuntoTesteJanela, VariantesDesenhoDaGradeRemocaoELeituraPorDigitoComoNoLote) {
    PreparaRede();
    JanelaConjuntoTeste* janela = AbreConjunto();
    // Every variant with one cell flipped, once each, when more are asked than there are.
    Dialogos.Variantes.push_back({1, 25, 3});
    Clica(Controle<QPushButton>("BtnGerarVariantes"));
    ASSERT_NE(Conjunto(), nullptr);
    ASSERT_EQ(Conjunto()->ObtemDesenhos().size(), 320u);
    auto* digitos = Controle<QTableWidget>("TabelaDigitos");
    EXPECT_EQ(digitos->item(7, 1)->text(), "20");
    EXPECT_EQ(digitos->item(16, 1)->text(), "320");
    Responde("J.Teste");
    Clica(Controle<QPushButton>("BtnSalvarTeste"));
    const Execucao lote =
        Lote({}, {"gerar-teste", "1", "20", "salvar-teste", "L", "treinar", "testar-conjunto"});
    EXPECT_EQ(LeBytes(Pasta / "J.Teste"), LeBytes(Pasta / "L.Teste"));

    // The share read right per digit follows the network: read again after the run.
    Clica("BtnTreinar");
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela->ObtemLeitura().has_value(); }));
    const ValorJson testado = Passo(lote, "testar-conjunto");
    for (int d = 0; d < 16; ++d) {
        const ValorJson& deste = testado["por_digito"][d];
        EXPECT_EQ(digitos->item(d, 2)->text().toStdString(),
                  FormataInteiro(static_cast<int64_t>(deste["certos"].Numero)) + " de 20")
            << d;
    }
    EXPECT_EQ(janela->ObtemLeitura()->Certos, testado["certos"].Numero);

    // The classification grid's drawing under the digit chosen, then the first drawing removed.
    TEntrada desenho{};
    for (int i = 0; i < NosEntrada; ++i) desenho[i] = i % 3 == 0 ? 1 : -1;
    Desenha(20, desenho);
    Escolhe("CBDigitoTeste", 12);
    Clica(Controle<QPushButton>("BtnAcrescentarEntrada"));
    ASSERT_EQ(Conjunto()->ObtemDesenhos().size(), 321u);
    EXPECT_EQ(Conjunto()->ObtemDesenhos().back(), (DesenhoTeste{12, desenho}));
    EXPECT_EQ(digitos->item(12, 1)->text(), "21");
    const DesenhoTeste segundo = Conjunto()->ObtemDesenhos()[1];
    auto* lista = Controle<QTableView>("TabelaDesenhos");
    lista->selectRow(0);
    Clica(Controle<QPushButton>("BtnRemoverDesenhos"));
    ASSERT_EQ(Conjunto()->ObtemDesenhos().size(), 320u);
    EXPECT_EQ(Conjunto()->ObtemDesenhos().front(), segundo);
    EXPECT_EQ(lista->model()->rowCount(), 320);
}

TEST_F(ConjuntoTesteJanela, ArquivoComDefeitoERecusadoComSuaLinhaENadaMuda) {
    PreparaRede();
    AbreConjunto();
    Dialogos.Variantes.push_back({2, 3, 9});
    Clica(Controle<QPushButton>("BtnGerarVariantes"));
    const std::vector<DesenhoTeste> antes = Conjunto()->ObtemDesenhos();
    Responde("T.Teste");
    Clica(Controle<QPushButton>("BtnSalvarTeste"));
    const std::string bom = LeBytes(Pasta / "T.Teste");
    for (const auto& [linha, texto] : {std::pair<std::size_t, std::string>{5, "+1+1-1+2"},
                                       {3, "D\xedgito: G"},
                                       {2, "N\xfamero de Desenhos: 200000"}}) {
        SCOPED_TRACE(linha);
        std::ofstream(Pasta / "Mau.Teste", std::ios::binary) << TrocaLinha(bom, linha, texto);
        Responde("Mau.Teste");
        Clica(Controle<QPushButton>("BtnCarregarTeste"));
        ASSERT_FALSE(Dialogos.Textos(Tipo::Erro).empty());
        const QString erro = Dialogos.Textos(Tipo::Erro).back();
        EXPECT_TRUE(erro.contains("Mau.Teste") &&
                    erro.contains(QStringLiteral("linha %1").arg(linha)))
            << erro.toStdString();
        EXPECT_EQ(Conjunto()->ObtemDesenhos(), antes);
    }
}

TEST_F(ConjuntoTesteJanela, ParadaPeloErroDeTesteFicaComOsPesosDaMelhorRodadaComoNoLote) {
    PreparaRede();
    AbreConjunto();
    Controle<QSpinBox>("PacienciaTeste")->setValue(30);
    Controle<QCheckBox>("PararPeloTeste")->setChecked(true);
    EXPECT_EQ(SessaoDaJanela().ObtemPaciencia(), std::optional<int32_t>(30));
    // Without a set the run is refused with a message, and nothing is trained.
    Clica("BtnTreinar");
    ASSERT_FALSE(Dialogos.Textos(Tipo::Mensagem).empty());
    EXPECT_TRUE(
        Dialogos.Textos(Tipo::Mensagem)
            .back()
            .startsWith(QString::fromUtf8("Para parar quando o erro de teste não melhora")));
    EXPECT_TRUE(Janela->ObtemHistoricoCurvas().ObtemExecucoes().empty());

    Dialogos.Variantes.push_back({2, 10, Semente});
    Clica(Controle<QPushButton>("BtnGerarVariantes"));
    Clica("BtnTreinar");
    Responde("J.Rede");
    Aciona("MnuSalvar");
    const Execucao lote =
        Lote({"--paciencia", "30"}, {"gerar-teste", "2", "10", "treinar", "salvar-rede", "L"});
    const ValorJson treinar = Passo(lote, "treinar");
    ASSERT_TRUE(treinar["parou_sem_melhora"].Booleano);
    EXPECT_EQ(Controle<QProgressBar>("ProgressBar")->toolTip().toStdString(),
              treinar["dica"].Texto);
    EXPECT_EQ(LeBytes(Pasta / "J.Rede"), LeBytes(Pasta / "L.Rede"));
    // Off again, the next run has no stop.
    Controle<QCheckBox>("PararPeloTeste")->setChecked(false);
    EXPECT_FALSE(SessaoDaJanela().ObtemPaciencia());
}

}  // namespace
