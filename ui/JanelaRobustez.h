#pragma once

#include <QPointer>
#include <QString>
#include <QThread>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "comandos/TestePadroes.h"
#include "learning/RotulosExecucoes.h"
#include "ui/DesenhoComDicas.h"
#include "ui/JanelaDaRede.h"

class GraficoNiveis;
class MapaDecisivas;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

// A confusion matrix drawn as a heat map: row = the digit drawn, column = the digit read, each
// cell darker for a larger share of its row's variants, up to the largest share of the matrix;
// the diagonal, the share read right, is outlined. Rows of digits without a stored pattern stay
// grey. Resting the pointer on a cell shows its count.
class MapaConfusao : public DesenhoComDicas {
    Q_OBJECT

  public:
    MapaConfusao(char separador, QWidget* pai);

    // Draws the matrix of `teste`, or an empty grid when it is absent.
    void MostraTeste(std::optional<ResultadoTeste> teste);
    const std::optional<ResultadoTeste>& ObtemTeste() const { return Teste; }

    // The cell of row `desenhado`, column `lido`.
    QRect RetanguloDaCelula(int32_t desenhado, int32_t lido) const;
    // The hint of the cell at `ponto`: "Desenhado 3, lido 8: 12 de 190 (6,3%)"; empty elsewhere.
    QString DicaEm(QPoint ponto) const override;
    // The largest share of a cell in the matrix drawn (1 without one): the full colour, so that
    // the map stays readable when no variant of a digit is read alike.
    long double MaiorParte() const;
    // The fill for a share of MaiorParte from 0 (white) to 1 (full dark blue).
    static QColor CorDaParte(long double parte);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    char Separador;                       // decimal separator of the shares
    std::optional<ResultadoTeste> Teste;  // the test whose matrix is drawn
};

// The window "Teste de Robustez": for the current network and its stored patterns, a table of
// every digit read as drawn and with 1, 2 and 3 cells flipped (every variant), and the confusion
// matrix of a chosen K as a heat map; beside it, on each pattern's grid, the cells whose single
// flip changes the digit read. Below, a chart of the share read right against 0 to MaiorKNiveis
// cells flipped (every variant up to MaximoKCompleto, beyond a sample of a chosen size per
// pattern), the last networks tested before in the session drawn with it until "Limpar
// Anteriores".
// The test runs on a thread of its own with a progress bar and "Cancelar"; a cancelled or outdated
// test shows nothing. "Exportar" saves the table and the matrices as CSV, "Exportar Níveis" the
// chart's lines. It follows the current network: each change starts a new test while the window
// is shown.
class JanelaRobustez : public JanelaDaRede {
    Q_OBJECT

  public:
    static constexpr int32_t MaiorK = 3;  // the table's columns are K = 1 to MaiorK
    // The chart keeps the lines of this many networks at most, the oldest dropped first.
    static constexpr std::size_t MaiorNumRedes = 8;

    explicit JanelaRobustez(const ArgumentosJanela& argumentos);
    // Asks a test under way to stop and waits for its thread.
    ~JanelaRobustez() override;

    // Tests the current network as the user asked: refused, as "Treinar" is, with its message in
    // a box when the network or the patterns are not ready; true when the test started.
    bool Testa();
    // The network or its patterns changed: the results shown no longer hold. While the window is
    // shown a new test starts once the change is over; a refusal is then only written in the
    // window, without a box.
    void RedeMudou() override;
    // Shows the window and tests the current network. Refused, without opening the window, as
    // Testa is.
    void Mostra() override;

    // Whether a test is under way.
    bool Testando() const { return Atual != nullptr; }
    // The results shown, one per K from 1 to MaiorK; empty while none is shown.
    const std::vector<ResultadoTeste>& ObtemResultados() const { return Resultados; }
    MapaConfusao* ObtemMapa() const { return Mapa; }
    MapaDecisivas* ObtemDecisivas() const { return Decisivas; }
    GraficoNiveis* ObtemGrafico() const { return Grafico; }

    // A network as the chart shows it: what tells it apart, what was tested and what it gave.
    struct RedeNoGrafico {
        IdentidadeRede Identidade;           // what made its weights, for its labels
        AmostraTeste Amostra;                // its weights and patterns when tested
        int64_t Amostras = AmostrasPadrao;   // variants sampled per pattern beyond the full levels
        std::vector<ResultadoTeste> Niveis;  // (MaiorKNiveis + 1) K increasing
    };
    // The networks the chart draws, oldest first; the last is the current one while
    // AtualNoGrafico is true.
    const std::vector<RedeNoGrafico>& ObtemTestadas() const { return Testadas; }
    bool AtualNoGrafico() const { return UltimaAtual; }
    // Runs `espera` on the test's thread after each pattern, before the test looks at a request
    // to stop: the tests hold a test there to act while it is under way.
    void DefineEsperaPorPadrao(std::function<void()> espera) { Espera = std::move(espera); }

  protected:
    NecessidadeJanela Necessidade() override;

  private:
    // One test on its thread: what it reads, its stop request and what it gives.
    struct Execucao {
        AmostraTeste Amostra;                                   // copied before the thread starts
        IdentidadeRede Identidade;                              // of the network tested
        int64_t Amostras = AmostrasPadrao;                      // the sample of the upper levels
        PedidoInterrupcao Pedido;                               // "Cancelar" or a newer test
        std::optional<std::vector<ResultadoTeste>> Resultados;  // in the order tested; or none
        std::exception_ptr Erro;                                // what ended it, if it threw
    };

    void Inicia(const Rede& rede);
    // The thread of `execucao` ended: shows its results if it is still the current test.
    void TerminaExecucao(const std::shared_ptr<Execucao>& execucao);
    void MostraAvanco(int64_t feitas, int64_t total);
    // Moves the test's progress bar to `milesimos` thousandths.
    void PoeAvanco(int milesimos);
    // Asks the current test to stop; it shows nothing when it ends.
    void Abandona();
    void Limpa(const QString& situacao);
    void MostraResultados();
    // The chart's lines as Testadas holds them, and what the sample is.
    void MostraNiveis();
    // The chart's lines for the CSV file (whole labels) or the legend (short ones).
    std::vector<NiveisRede> Niveis(bool rotulosCompletos) const;
    void CBKMatrizSelect();
    void BtnTestarClick();
    void BtnCancelarClick();
    void BtnExportarClick();
    void BtnLimparAnterioresClick();
    void BtnExportarNiveisClick();

    std::function<void()> Espera;            // run after each pattern on the test's thread
    std::shared_ptr<Execucao> Atual;         // the test under way, whose results will be shown
    bool MudancaPendente = false;            // a change awaits its test, after the handler ends
    std::vector<ResultadoTeste> Resultados;  // (MaiorK) the results shown, or empty
    std::string RedeTestada;                 // the identification of the network they are of
    std::vector<RedeNoGrafico> Testadas;     // the chart's networks, oldest first
    bool UltimaAtual = false;                // the last of Testadas is the current network's

    QLabel* LblSituacao = nullptr;           // what the window shows, or why it shows nothing
    QProgressBar* BarraTeste = nullptr;      // classifications done in the test under way
    QPushButton* BtnTestar = nullptr;        // "Testar": a new test of the current network
    QPushButton* BtnCancelar = nullptr;      // "Cancelar": stops the test under way
    QPushButton* BtnExportar = nullptr;      // "Exportar...": the results as CSV
    QPushButton* BtnFechar = nullptr;        // "Fechar": hides the window; a test under way goes on
    QTableWidget* TabelaRobustez = nullptr;  // one row per pattern, then the totals
    QComboBox* CBKMatriz = nullptr;          // the K whose matrix is drawn
    MapaConfusao* Mapa = nullptr;            // the heat map
    QWidget* Conteudo = nullptr;             // the results below the buttons, in a scroll area
    MapaDecisivas* Decisivas = nullptr;      // the cells that decide, per pattern
    GraficoNiveis* Grafico = nullptr;        // the share read right per level, per network
    QLabel* LblAmostra = nullptr;            // what the levels' sample is
    QSpinBox* TxtAmostras = nullptr;         // variants sampled per pattern beyond the full levels
    QPushButton* BtnLimparAnteriores = nullptr;  // "Limpar Anteriores": only the current line
    QPushButton* BtnExportarNiveis = nullptr;    // "Exportar Níveis...": the lines as CSV
};
