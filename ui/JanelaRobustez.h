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
#include "ui/DesenhoComDicas.h"
#include "ui/JanelaDaRede.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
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
// matrix of a chosen K as a heat map. The test runs on a thread of its own with a progress bar and
// "Cancelar"; a cancelled or outdated test shows nothing. "Exportar" saves the table and the
// matrices as CSV. It follows the current network: each change starts a new test while the window
// is shown.
class JanelaRobustez : public JanelaDaRede {
    Q_OBJECT

  public:
    static constexpr int32_t MaiorK = 3;  // the table's columns are K = 1 to MaiorK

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
    bool Testando() const { return Fio != nullptr; }
    // Threads of tests, also cancelled ones, that have not ended yet.
    int FiosEmCurso() const { return static_cast<int>(Fios.size()); }
    // The results shown, one per K from 1 to MaiorK; empty while none is shown.
    const std::vector<ResultadoTeste>& ObtemResultados() const { return Resultados; }
    MapaConfusao* ObtemMapa() const { return Mapa; }
    // Runs `espera` on the test's thread after each pattern, before the test looks at a request
    // to stop: the tests hold a test there to act while it is under way.
    void DefineEsperaPorPadrao(std::function<void()> espera) { Espera = std::move(espera); }

  private:
    // One test on its thread: what it reads, its stop request and what it gives.
    struct Execucao {
        AmostraTeste Amostra;                                   // copied before the thread starts
        PedidoInterrupcao Pedido;                               // "Cancelar" or a newer test
        std::optional<std::vector<ResultadoTeste>> Resultados;  // empty when stopped
        std::exception_ptr Erro;                                // what ended it, if it threw
    };

    void Inicia(const Rede& rede);
    // The thread of `execucao` ended: shows its results if it is still the current test.
    void TerminaExecucao(const std::shared_ptr<Execucao>& execucao, QThread* fio);
    void MostraAvanco(int64_t feitas, int64_t total);
    // Moves the test's progress bar to `milesimos` thousandths.
    void PoeAvanco(int milesimos);
    // Asks the current test to stop; it shows nothing when it ends.
    void Abandona();
    void Limpa(const QString& situacao);
    void MostraResultados();
    void CBKMatrizSelect();
    void BtnTestarClick();
    void BtnCancelarClick();
    void BtnExportarClick();

    std::function<void()> Espera;            // run after each pattern on the test's thread
    std::shared_ptr<Execucao> Atual;         // the test under way, whose results will be shown
    QPointer<QThread> Fio;                   // the thread of Atual
    std::vector<QPointer<QThread>> Fios;     // every thread not yet ended, waited for at the end
    bool MudancaPendente = false;            // a change awaits its test, after the handler ends
    std::vector<ResultadoTeste> Resultados;  // (MaiorK) the results shown, or empty
    std::string RedeTestada;                 // the identification of the network they are of

    QLabel* LblSituacao = nullptr;           // what the window shows, or why it shows nothing
    QProgressBar* BarraTeste = nullptr;      // classifications done in the test under way
    QPushButton* BtnTestar = nullptr;        // "Testar": a new test of the current network
    QPushButton* BtnCancelar = nullptr;      // "Cancelar": stops the test under way
    QPushButton* BtnExportar = nullptr;      // "Exportar...": the results as CSV
    QPushButton* BtnFechar = nullptr;        // "Fechar": hides the window; a test under way goes on
    QTableWidget* TabelaRobustez = nullptr;  // one row per pattern, then the totals
    QComboBox* CBKMatriz = nullptr;          // the K whose matrix is drawn
    MapaConfusao* Mapa = nullptr;            // the heat map
};
