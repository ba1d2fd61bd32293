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

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

// The picture of a network's weights: one 4 x 5 grid per node of the first hidden layer, each
// cell coloured by the weight from that input cell (blue positive, red negative, stronger for a
// larger magnitude), then one Hinton diagram per later matrix (a square per weight, its area by
// magnitude, its colour by sign). The scale is one for each matrix or, when asked, one for each
// node (the largest magnitude of the weights into it); the legends say which. The grids wrap into
// as few rows as the width they are given holds, ten to a row at most, shared out evenly among
// the rows. Resting the pointer on a weight shows its source, target and value.
class DesenhoPesos : public DesenhoComDicas {
    Q_OBJECT

  public:
    DesenhoPesos(char separador, QWidget* pai);

    // Draws `mapa`, or nothing when it is absent.
    void MostraMapa(std::optional<MapaPesos> mapa);
    const std::optional<MapaPesos>& ObtemMapa() const { return Mapa; }
    // Gives each node a scale of its own, or each matrix one, and draws again.
    void DefineEscalaPorNo(bool porNo);
    bool ObtemEscalaPorNo() const { return EscalaPorNo; }
    // Lays the drawing out for `largura` pixels, no narrower than LarguraMinima; 0 for
    // LarguraNatural.
    void DefineLargura(int largura);

    // The width that holds the whole drawing with its grids in one row, ten to a row at most.
    int LarguraNatural() const;
    // The least width at which nothing is cut: one grid a row and the widest diagram.
    int LarguraMinima() const;
    // The height of the drawing laid out for `largura`.
    int AlturaPara(int largura) const { return Dispoe(largura).Tamanho.height(); }
    // The grids in each row, as laid out now.
    int ObtemGradesPorLinha() const { return Atual.GradesPorLinha; }

    // Where the weight [t][k][j] is drawn: for t = 0 the cell of input k in the grid of hidden
    // node j, otherwise the cell of row j (target) and column k (source) in matrix t's diagram.
    // Empty without a map or for a weight the network does not have.
    QRect RetanguloDoPeso(int32_t t, int32_t k, int32_t j) const;
    // The hint of the weight drawn at `ponto`; empty when there is none.
    QString DicaEm(QPoint ponto) const override;
    // The scale the weights into node j of layer t+1 are drawn on.
    long double EscalaDoNo(int32_t t, int32_t j) const;
    // The legend of the grids' colours and of matrix t's diagram, which say the scale in force.
    QString LegendaDasGrades() const;
    QString LegendaDoDiagrama(int32_t t) const;

    // The fill of a grid cell for a weight `valor` on the scale `escala`: white for 0, towards
    // full blue (positive) or full red (negative) at the scale.
    static QColor CorDaGrade(long double valor, long double escala);
    // The colour of a weight's sign: full blue for positive (and zero), full red for negative.
    static QColor CorDoSinal(long double valor);

    QSize sizeHint() const override { return Atual.Tamanho; }

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    // Where every part of the drawing goes at one width.
    struct Disposicao {
        int GradesPorLinha = 1;       // grids in each row of the first matrix
        std::vector<QPoint> Origens;  // (H+1): top-left of matrix t's first cell, grid 0 or row 0
        std::vector<QRect> Titulos;   // (H+1): matrix t's title
        std::vector<QRect> Legendas;  // (H+1): matrix t's legend; for t = 0 the note beside the bar
        QPoint Barra;                 // the top-left of the grids' colour bar
        QSize Tamanho{420, 80};       // the size the drawing needs
    };
    Disposicao Dispoe(int largura) const;

    char Separador;                 // decimal separator of the hints and legends
    std::optional<MapaPesos> Mapa;  // the weights drawn; absent draws nothing
    bool EscalaPorNo = false;       // each node on its own scale, not its matrix's
    int Largura = 0;                // the width asked for; 0 for the natural one
    Disposicao Atual;               // the layout at that width
};

// The window "Pesos da Rede": the drawing of the current network's weights in a scrolled area,
// a check box for a scale per node, "Exportar" (the picture as PNG) and "Fechar". It follows the
// current network whenever it is told the network changed, and a run live while it is shown,
// from the copies of the weights the run hands over. It opens at the size of the whole drawing,
// within the screen; narrower, the grids wrap into rows.
class JanelaPesos : public JanelaDaRede {
    Q_OBJECT

  public:
    explicit JanelaPesos(const ArgumentosJanela& argumentos);

    // Draws the current network again, or says why there is nothing to draw.
    void MostraRedeAtual();
    // Shows the window with the current network, or brings it forward.
    void Mostra() override;
    // Draws the current network again while the window is shown.
    void RedeMudou() override {
        if (isVisible()) MostraRedeAtual();
    }
    bool SegueExecucao() const override { return isVisible(); }
    // Draws the weights of the run under way.
    void MostraExecucao(const AmostraExecucao& amostra) override;

    DesenhoPesos* ObtemDesenho() const { return Desenho; }

  protected:
    NecessidadeJanela Necessidade() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void BtnExportarClick();
    // The window's size beyond the drawing's: the label, the buttons, the margins.
    QSize TamanhoEmVolta() const;

    QLabel* LblRede = nullptr;           // the network's name and topology, or why none
    QScrollArea* Area = nullptr;         // scrolls the drawing of a large network
    DesenhoPesos* Desenho = nullptr;     // the weights
    QCheckBox* EscalaPorNo = nullptr;    // "Uma escala por nó"
    QPushButton* BtnExportar = nullptr;  // "Exportar": the drawing as a PNG file
    QPushButton* BtnFechar = nullptr;    // "Fechar": hides the window
};
