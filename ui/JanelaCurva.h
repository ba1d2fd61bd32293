#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

#include "ui/ContextosAjuda.h"

class Ajuda;
class Dialogos;
class HistoricoCurvas;
class QAbstractAxis;
class QChart;
class QChartView;
class QCheckBox;
class QLineSeries;
class QPushButton;
class QValueAxis;

// "Curva de Erro": the mean error of every round of the current network's runs, the run under
// way drawn as it goes and the earlier ones fainter, each labelled with what tells it apart;
// the stop rate of the last run as a horizontal line when it is on. The error axis is linear or
// logarithmic. "Limpar" forgets the runs, "Exportar" writes them as a CSV table or a PNG picture.
class JanelaCurva : public QWidget {
    Q_OBJECT

  public:
    // The plot's width in columns: each run keeps at most two points per column.
    static constexpr int32_t Colunas = 512;

    // Chooses a file to write: the save dialog with a filter and the extension forced on the name,
    // asking before replacing a file; empty when cancelled.
    using EscolheArquivo = std::function<QString(const QString& filtro, const QString& extensao)>;

    // A window of the main window `pai` over `historico`; numbers with `separador`.
    JanelaCurva(QWidget* pai, HistoricoCurvas& historico, Dialogos& dialogos, Ajuda& ajuda,
                EscolheArquivo escolhe, char separador);

    // Draws the runs as the history holds them now: all anew when they were forgotten, otherwise
    // the runs added since and the last one, which may be under way.
    void Atualiza();

    // Writes the curves as a CSV table to `nome`; throws ErroArquivo as the file writers do.
    void GravaCsv(const QString& nome) const;
    // Writes the plot as a PNG picture to `nome`; false when it could not be written.
    bool GravaPng(const QString& nome) const;

    QChart* ObtemGrafico() const { return Grafico; }

  private:
    void LimparClick();
    void ExportarCsvClick();
    void ExportarPngClick();
    void EscalaClick();
    void MostraAjuda();
    // Runs `acao`, an export; its error is shown in a message box.
    void Executa(const std::function<void()>& acao);
    // A new error axis, linear or logarithmic as the check box says, for every series.
    void TrocaEixoErro();
    // Puts the points of run `indice` into its series, and adjusts the axes.
    void DesenhaExecucao(std::size_t indice);
    // The last run's stop rate as a line, when it is on.
    void MostraParada();
    void AjustaEixos();

    HistoricoCurvas& Historico;     // the runs drawn
    Dialogos& Dialogo;              // message boxes
    Ajuda& AjudaJanela;             // the help topics of the main window
    EscolheArquivo Escolhe;         // the save dialog
    char Separador;                 // decimal separator of the numbers shown and exported
    QChart* Grafico;                // owned by Vista
    QChartView* Vista;              // shows Grafico
    QValueAxis* EixoRodadas;        // the rounds, horizontal
    QAbstractAxis* EixoErro;        // the mean error, linear or logarithmic
    QCheckBox* Logaritmica;         // "Escala logarítmica"
    QList<QLineSeries*> Series;     // one per run, oldest first
    QLineSeries* Parada = nullptr;  // the last run's stop rate, when on
    int64_t VersaoDesenhada = -1;   // the history's version the series show
};
