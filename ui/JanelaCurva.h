#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "comandos/Sessao.h"
#include "learning/ResumoCurva.h"
#include "ui/JanelaDaRede.h"

class HistoricoCurvas;
class QCategoryAxis;
class QChart;
class QCheckBox;
class QLabel;
class QLegendMarker;
class QLineSeries;
class QPushButton;
class VistaCurvas;

// "Curva de Erro": the mean error of every round of the current network's runs, the run under
// way drawn as it goes and the earlier ones fainter, each labelled in the legend by what tells it
// from the others (its whole label on hover); the stop rate of the last run as a horizontal line
// when it is on. Either axis is linear or logarithmic; a rectangle dragged or the wheel zooms in,
// "Ver Tudo" shows every round again; under the pointer the round, the error and the run are
// read off; a click on a legend entry hides or shows its run; a continuation may be drawn from
// the round where the run it goes on from ended. "Limpar" puts the runs aside, "Desfazer" brings
// them back; "Exportar" writes them as a CSV table or a PNG picture with their whole labels.
// A run measured on a test set has its test error beside it, dashed in a darker shade of the
// run's colour, in the legend, the read-out and both exports.
class JanelaCurva : public JanelaDaRede {
    Q_OBJECT

  public:
    // The plot's width in columns, as the session's curves keep it.
    static constexpr int32_t Colunas = Sessao::ColunasCurvas;

    // The window over the curves of the session's runs.
    explicit JanelaCurva(const ArgumentosJanela& argumentos);

    // Draws the runs as the history holds them now: all anew when they were forgotten or came
    // back, otherwise the runs added since and the last one, which may be under way.
    void Atualiza();
    // Shows the window with the runs as they are now, or brings it forward.
    void Mostra() override;
    // Redraws the runs while the window is shown.
    void CurvasMudaram() override;

    // Writes the curves as a CSV table to `nome`; throws ErroArquivo as the file writers do.
    void GravaCsv(const QString& nome) const;
    // Writes the plot as a PNG picture to `nome`, its legend holding every run's whole label,
    // through the programs' one atomic save; throws ErroLumivarta.
    void GravaPng(const QString& nome);
    // Zooms into the rectangle of rounds `rodadas` (first, last) and errors `erros` (lowest,
    // highest), as a rectangle dragged over them does.
    void Aproxima(std::pair<double, double> rodadas, std::pair<double, double> erros);
    // What the read-out says for the point `posicao` of the view; empty outside the plot.
    QString LeituraEm(QPointF posicao) const;

    QChart* ObtemGrafico() const { return Grafico; }

  protected:
    NecessidadeJanela Necessidade() override;

  private:
    void LimparClick();
    void DesfazerClick();
    void VerTudoClick();
    void ExportarCsvClick();
    void ExportarPngClick();
    // Hides or shows the run of the legend entry clicked; the entry stays, fainter when hidden.
    void MarcadorClick(QLegendMarker* marcador);
    // Hides the run of the legend entry `marcador`, or shows it again.
    void Oculta(QLegendMarker* marcador, bool ocultar);
    // The save dialog for the file kind `extensao`, over the main window, proposing the network's
    // name; empty when cancelled.
    QString EscolheArquivo(const QString& filtro, const QString& extensao);
    // Every run drawn anew, as the check boxes now say.
    void RedesenhaTudo();
    // Puts the points of run `indice` that the view shows into its series, and its test error,
    // once it has any, into a dashed series of its own.
    void DesenhaExecucao(std::size_t indice);
    // The dashed series of run `indice`'s test error, made and added the first time.
    QLineSeries* SerieTeste(std::size_t indice);
    // The points of run `indice` the view shows: its summary when the whole linear range is in
    // view, its exact values re-summarised over the rounds in view otherwise.
    std::vector<ResumoCurva::Ponto> PontosEmVista(std::size_t indice) const;
    // The short labels of the legend, the colours, and the last run's stop rate as a line.
    void MostraRotulos();
    void MostraParada();
    // Every round and error in view, unless the user zoomed in.
    void AjustaEixos();
    // The axes' ticks for their ranges now, written by our own number formatting.
    void MostraMarcas();
    // After any change of an axis' range: a zoom by the user shows the detail of its range.
    void FaixaMudou();
    // The round the first round of run `indice` is drawn after: 0, or with "Continuações após a
    // anterior" the round its weights had reached.
    int64_t Deslocamento(std::size_t indice) const;
    // The axes' coordinates of a round and of an error, and back.
    double X(double rodada) const;
    double Y(double erro) const;
    double RodadaEm(double x) const;
    double ErroEm(double y) const;

    HistoricoCurvas& Historico;             // the runs drawn, the session's
    QChart* Grafico;                        // owned by Vista
    VistaCurvas* Vista;                     // shows Grafico, zooms it, reports the pointer
    QCategoryAxis* EixoRodadas;             // the rounds, horizontal, its ticks our own texts
    QCategoryAxis* EixoErro;                // the mean error, vertical, its ticks our own texts
    QCheckBox* Logaritmica;                 // "Escala logarítmica": of the error
    QCheckBox* RodadasLogaritmicas;         // "Rodadas em escala logarítmica"
    QCheckBox* Continuas;                   // "Continuações após a anterior"
    QPushButton* Desfazer;                  // brings back the runs "Limpar" put aside
    QLabel* Leitura;                        // round, error and run under the pointer
    QList<QLineSeries*> Series;             // one per run, oldest first
    std::vector<QLineSeries*> SeriesTeste;  // (runs) its test error, or nullptr; owned by Grafico
    std::vector<bool> Ocultas;              // (runs) hidden by a click on its legend entry
    QLineSeries* Parada = nullptr;          // the last run's stop rate, when on
    int64_t VersaoDesenhada = -1;           // the history's version the series show
    bool Aproximado = false;                // the user zoomed in: the axes keep the range chosen
    bool Ajustando = false;                 // the axes' ranges are being set here, not by a zoom
};
