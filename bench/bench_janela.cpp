// One training run of W1 started by "Treinar" in the main window (offscreen, shown, with its
// error box and progress bar kept up to date), also with the error curve window open, and with
// every view open (the curve, the weights and the outputs following the run live, the robustness
// test after it), against the same run of the core alone, in one process; prints how much each
// window run costs over the core's.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "apoio/Cargas.h"
#include "apoio/Observadores.h"
#include "plataforma/FonteAleatoria.h"
#include "ui/CelulaGrade.h"
#include "ui/Dialogos.h"
#include "ui/JanelaCurva.h"
#include "ui/JanelaRobustez.h"
#include "ui/JanelasAnalise.h"
#include "ui/UnitFormPrincipal.h"

namespace {

// Counts the dialogs; a benchmark run shows none.
struct SemDialogos : Dialogos {
    void MostraMensagem(QWidget*, const QString&) override { ++Mostrados; }
    void MostraErro(QWidget*, const QString&) override { ++Mostrados; }
    bool Pergunta(QWidget*, const QString&) override { return ++Mostrados, false; }
    QString EscolheArquivoSalvar(QWidget*, const QString&, const QString&, const QString&,
                                 const QString&) override {
        return ++Mostrados, QString();
    }
    QString EscolheArquivoAbrir(QWidget*, const QString&, const QString&) override {
        return ++Mostrados, QString();
    }
    std::optional<int32_t> EscolheRuido(QWidget*, int32_t) override {
        return ++Mostrados, std::nullopt;
    }
    std::optional<PedidoVariantes> EscolheVariantes(QWidget*, const PedidoVariantes&) override {
        return ++Mostrados, std::nullopt;
    }
    int Mostrados = 0;
};

template <typename T>
T* Controle(QWidget* janela, const QString& nome) {
    T* controle = janela->findChild<T*>(nome);
    if (!controle) throw std::logic_error("sem o controle " + nome.toStdString());
    return controle;
}

// A user's choice: the list's pop-up, Enter on the item.
void Escolhe(QWidget* janela, const char* nome, const QString& texto) {
    auto* lista = Controle<QComboBox>(janela, QString::fromLatin1(nome));
    lista->showPopup();
    lista->view()->setCurrentIndex(lista->model()->index(lista->findText(texto), 0));
    QTest::keyClick(lista->view(), Qt::Key_Return);
}

// The window set up for W1 by its own controls, as a user would: "W1", one hidden layer of 10,
// 16 patterns, momentum 0,9, learning 0,1, no stop rate, 2000 rounds, the workload's patterns.
// Its network draws its weights from the workload's seed, so they are the workload's.
std::unique_ptr<TFormPrincipal> JanelaDaCarga(Dialogos& dialogos) {
    const Carga& carga = CargaW1();
    auto janela =
        std::make_unique<TFormPrincipal>(dialogos, ',', std::make_shared<FonteAleatoria>(12345));
    janela->show();
    Controle<QLineEdit>(janela.get(), "TxtId_Rede")->setText(QString::fromStdString(carga.Nome));
    Controle<QPushButton>(janela.get(), "BtnId_Rede")->click();
    Controle<QRadioButton>(janela.get(), "Camada1Radio")->click();
    Escolhe(janela.get(), "Nos1", "10");
    Escolhe(janela.get(), "CBNum_Padrao", "16");
    Escolhe(janela.get(), "CBMomento", "0,9");
    Escolhe(janela.get(), "CBAprendizado", "0,1");
    Escolhe(janela.get(), "CBTx_Erro", "Desativado");
    Controle<QLineEdit>(janela.get(), "TxtNum_Rod")->setText("2000");
    for (int p = 0; p < 16; ++p) {
        Escolhe(janela.get(), "CBPadrao",
                Controle<QComboBox>(janela.get(), "CBPadrao")->itemText(p));
        for (int i = 0; i < NosEntrada; ++i)
            if (PadroesDaCarga()[p][i] == 1)
                QTest::mouseClick(
                    Controle<CelulaGrade>(janela.get(), QStringLiteral("Panel%1").arg(i + 1)),
                    Qt::LeftButton);
        Controle<QPushButton>(janela.get(), "BtnAssociar")->click();
    }
    return janela;
}

void Nucleo(benchmark::State& estado) {
    SemProgresso observador;
    for (auto _ : estado) {
        estado.PauseTiming();
        Rede rede = RedeDaCarga(CargaW1());
        estado.ResumeTiming();
        rede.Treina(observador);
        benchmark::DoNotOptimize(rede);
    }
}

// Which views are open during the runs.
enum class Vistas { Nenhuma, Curva, Todas };

// "Treinar" clicked in the window set up for W1, with the views `vistas` open: the curve drawing
// the run as it goes, its curves cleared before each run so that every run draws the same; with
// all of them, also the weights and the outputs following the run live and the robustness test of
// each run's network, which runs after the run and is waited for outside the clock.
void TreinaNaJanela(benchmark::State& estado, Vistas vistas) {
    SemDialogos dialogos;
    const std::unique_ptr<TFormPrincipal> janela = JanelaDaCarga(dialogos);
    Rede& rede = *janela->ObtemRedeAtual();
    const PesosMontados inicio = RedeDaCarga(CargaW1()).MontaPesos();
    if (rede.MontaPesos().Pesos != inicio.Pesos) {
        estado.SkipWithError("a janela não montou a rede de W1");
        return;
    }
    QPushButton* limpar = nullptr;
    if (vistas != Vistas::Nenhuma) {
        Controle<QAction>(janela.get(), "MnuCurvaErro")->trigger();
        limpar = Controle<QPushButton>(janela.get(), "BtnLimparCurva");
    }
    if (vistas == Vistas::Todas)
        for (const ItemAnalise& item : TabelaAnalises())
            Controle<QAction>(janela.get(), item.Nome)->trigger();
    auto* robustez = janela->findChild<JanelaRobustez*>();
    auto* treinar = Controle<QPushButton>(janela.get(), "BtnTreinar");
    for (auto _ : estado) {
        estado.PauseTiming();
        // The robustness test of the last run starts once its handler has ended, and ends here.
        QCoreApplication::processEvents();
        while (robustez && (robustez->Testando() || robustez->FiosEmCurso() > 0))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        rede.DevolvePesos(inicio.Pesos);
        if (limpar) limpar->click();
        // What the last run and its test left to draw, and the cleared plot, are drawn before the
        // clock runs: a chart's change reaches its view's paint only in a later pass of the loop.
        for (int passe = 0; passe < 3; ++passe) QCoreApplication::processEvents();
        estado.ResumeTiming();
        treinar->click();
    }
    int abertas = 0;
    for (QWidget* topo : QApplication::topLevelWidgets())
        abertas += topo != janela.get() && topo->isVisible();
    const int esperadas = vistas == Vistas::Todas   ? static_cast<int>(TabelaAnalises().size())
                          : vistas == Vistas::Curva ? 1
                                                    : 0;
    if (abertas != esperadas) estado.SkipWithError("as vistas pedidas não estavam abertas");
    if (dialogos.Mostrados != 0) estado.SkipWithError("a janela mostrou um diálogo");
}

void Janela(benchmark::State& estado) { TreinaNaJanela(estado, Vistas::Nenhuma); }

void JanelaComCurva(benchmark::State& estado) { TreinaNaJanela(estado, Vistas::Curva); }

void JanelaComTodasAsVistas(benchmark::State& estado) { TreinaNaJanela(estado, Vistas::Todas); }

// Keeps each benchmark's real time per iteration for the ratio printed at the end.
class Relator : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& execucoes) override {
        // With repetitions the median stands for the benchmark.
        for (const Run& execucao : execucoes) {
            if (execucao.error_occurred) continue;
            if (execucao.run_type == Run::RT_Iteration || execucao.aggregate_name == "median")
                Tempos[execucao.run_name.function_name] = execucao.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(execucoes);
    }
    std::map<std::string, double> Tempos;
};

}  // namespace

BENCHMARK(Nucleo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(Janela)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(JanelaComCurva)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);
BENCHMARK(JanelaComTodasAsVistas)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

namespace {

QtMessageHandler AvisoPadrao = nullptr;

// The offscreen platform warns about every window feature it lacks; the rest is shown.
void FiltraAvisos(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
    if (texto.startsWith(QLatin1String("This plugin does not support"))) return;
    if (AvisoPadrao) AvisoPadrao(tipo, contexto, texto);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    AvisoPadrao = qInstallMessageHandler(FiltraAvisos);
    QApplication aplicacao(argc, argv);
    // The runs alternate, repeated, so a change of the machine's load falls on both; the
    // command line may still say otherwise.
    std::vector<char*> argumentos(argv, argv + argc);
    char intercala[] = "--benchmark_enable_random_interleaving=true";
    char repeticoes[] = "--benchmark_repetitions=6";
    char agregados[] = "--benchmark_report_aggregates_only=true";
    argumentos.insert(argumentos.begin() + 1, {intercala, repeticoes, agregados});
    int numArgumentos = static_cast<int>(argumentos.size());
    benchmark::Initialize(&numArgumentos, argumentos.data());
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    for (const char* caso : {"Janela", "JanelaComCurva", "JanelaComTodasAsVistas"})
        if (relator.Tempos.count("Nucleo") && relator.Tempos.count(caso))
            std::printf("W1, %s / núcleo: %.3f (meta: até 1,1)\n", caso,
                        relator.Tempos[caso] / relator.Tempos["Nucleo"]);
    benchmark::Shutdown();
    return 0;
}
