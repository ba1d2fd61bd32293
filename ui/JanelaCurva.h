#pragma once

#include <QWidget>
#include <cstdint>

#include "comandos/Sessao.h"
#include "ui/JanelaDaRede.h"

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
class JanelaCurva : public JanelaDaRede {
    Q_OBJECT

  public:
    // The plot's width in columns, as the session's curves keep it.
    static constexpr int32_t Colunas = Sessao::ColunasCurvas;

    // The window over the curves of the session's runs.
    explicit JanelaCurva(const ArgumentosJanela& argumentos);

    // Draws the runs as the history holds them now: all anew when they were forgotten, otherwise
    // the runs added since and the last one, which may be under way.
    void Atualiza();
    // Shows the window with the runs as they are now, or brings it forward.
    void Mostra() override;
    // Redraws the runs while the window is shown.
    void CurvasMudaram() override;

    // Writes the curves as a CSV table to `nome`; throws ErroArquivo as the file writers do.
    void GravaCsv(const QString& nome) const;

    QChart* ObtemGrafico() const { return Grafico; }

  private:
    void LimparClick();
    void ExportarCsvClick();
    void ExportarPngClick();
    void EscalaClick();
    // The save dialog for the file kind `extensao`, over the main window, proposing the network's
    // name; empty when cancelled.
    QString EscolheArquivo(const QString& filtro, const QString& extensao);
    // A new error axis, linear or logarithmic as the check box says, for every series.
    void TrocaEixoErro();
    // Puts the points of run `indice` into its series, and adjusts the axes.
    void DesenhaExecucao(std::size_t indice);
    // The last run's stop rate as a line, when it is on.
    void MostraParada();
    void AjustaEixos();

    HistoricoCurvas& Historico;     // the runs drawn, the session's
    QChart* Grafico;                // owned by Vista
    QChartView* Vista;              // shows Grafico
    QValueAxis* EixoRodadas;        // the rounds, horizontal
    QAbstractAxis* EixoErro;        // the mean error, linear or logarithmic
    QCheckBox* Logaritmica;         // "Escala logarítmica"
    QList<QLineSeries*> Series;     // one per run, oldest first
    QLineSeries* Parada = nullptr;  // the last run's stop rate, when on
    int64_t VersaoDesenhada = -1;   // the history's version the series show
};
