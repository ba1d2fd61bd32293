#pragma once

#include <QChartView>
#include <QList>
#include <optional>
#include <span>

#include "comandos/TestePadroes.h"

class QCategoryAxis;
class QLineSeries;

// The share read right against the cells flipped, K = 0 to MaiorKNiveis: one line per network
// tested, the current network's drawn bold over the earlier ones, each named in the legend by its
// label. Resting the pointer on a line shows the counts of the level under it; screen readers get
// every line's shares as the chart's description.
class GraficoNiveis : public QChartView {
    Q_OBJECT

  public:
    GraficoNiveis(char separador, QWidget* pai);

    // Draws `redes`, oldest first; the one at `atual`, when there is one, is the current network.
    void Mostra(std::span<const NiveisRede> redes, std::optional<std::size_t> atual);
    // One line per network, in the order Mostra was given them.
    const QList<QLineSeries*>& ObtemSeries() const { return Series; }

    QSize sizeHint() const override;

  private:
    // The hint for the point `ponto` of the line of network `indice`.
    void MostraDica(std::size_t indice, QPointF ponto, bool sobre);

    char Separador;                 // decimal separator of the shares
    std::vector<NiveisRede> Redes;  // what the lines show, for their hints
    QList<QLineSeries*> Series;     // one per network, owned by the chart
    QCategoryAxis* EixoK;           // cells flipped, our own texts
    QCategoryAxis* EixoAcerto;      // share read right in percent, our own texts
};
