#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "comandos/MapaPesos.h"
#include "ui/DesenhoComDicas.h"
#include "ui/JanelaDaRede.h"

class QLabel;
class QPushButton;
class QScrollArea;

// The picture of a network's weights: one 4 x 5 grid per node of the first hidden layer, each
// cell coloured by the weight from that input cell (blue positive, red negative, stronger for a
// larger magnitude, one scale for the layer), then one Hinton diagram per later matrix (a square
// per weight, its area by magnitude, its colour by sign). Resting the pointer on a weight shows
// its source, target and value.
class DesenhoPesos : public DesenhoComDicas {
    Q_OBJECT

  public:
    DesenhoPesos(char separador, QWidget* pai);

    // Draws `mapa`, or nothing when it is absent.
    void MostraMapa(std::optional<MapaPesos> mapa);
    const std::optional<MapaPesos>& ObtemMapa() const { return Mapa; }

    // Where the weight [t][k][j] is drawn: for t = 0 the cell of input k in the grid of hidden
    // node j, otherwise the cell of row j (target) and column k (source) in matrix t's diagram.
    // Empty without a map or for a weight the network does not have.
    QRect RetanguloDoPeso(int32_t t, int32_t k, int32_t j) const;
    // The hint of the weight drawn at `ponto`; empty when there is none.
    QString DicaEm(QPoint ponto) const override;

    // The fill of a grid cell for a weight `valor` on the scale `escala`: white for 0, towards
    // full blue (positive) or full red (negative) at the scale.
    static QColor CorDaGrade(long double valor, long double escala);
    // The colour of a weight's sign: full blue for positive (and zero), full red for negative.
    static QColor CorDoSinal(long double valor);

    QSize sizeHint() const override { return Tamanho; }

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    // Places every grid, diagram and legend for the current map and sets Tamanho.
    void Dispoe();

    char Separador;                 // decimal separator of the hints and legends
    std::optional<MapaPesos> Mapa;  // the weights drawn; absent draws nothing
    std::vector<QPoint> Origens;    // (H+1): top-left of matrix t's first cell, grid 0 or row 0
    std::vector<int> Titulos;       // (H+1): the top of matrix t's title line
    std::vector<int> Legendas;      // (H+1): the top of matrix t's legend line
    QSize Tamanho{420, 80};         // the size the drawing needs
};

// The window "Pesos da Rede": the drawing of the current network's weights in a scrolled area,
// with "Exportar" (the picture as PNG) and "Fechar". It follows the current network whenever it
// is told the network changed.
class JanelaPesos : public JanelaDaRede {
    Q_OBJECT

  public:
    explicit JanelaPesos(const ArgumentosJanela& argumentos);

    // Draws the current network again, or says why there is nothing to draw.
    void MostraRedeAtual();
    // Shows the window with the current network, or brings it forward.
    void Mostra() override;
    void RedeMudou() override { MostraRedeAtual(); }

    DesenhoPesos* ObtemDesenho() const { return Desenho; }

  private:
    void BtnExportarClick();

    QLabel* LblRede = nullptr;           // the network's name and topology, or why none
    QScrollArea* Area = nullptr;         // scrolls the drawing of a large network
    DesenhoPesos* Desenho = nullptr;     // the weights
    QPushButton* BtnExportar = nullptr;  // "Exportar": the drawing as a PNG file
    QPushButton* BtnFechar = nullptr;    // "Fechar": hides the window
};
