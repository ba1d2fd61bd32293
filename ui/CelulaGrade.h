#pragma once

#include <QColor>
#include <QWidget>

class GradeCelulas;

// The colour of a blank cell: the system's button highlight, white.
inline const QColor CorRealceBotao{255, 255, 255};
// The colour of a marked cell: the platform's default colour, whose components are all zero.
inline const QColor CorPadrao{0, 0, 0};

// One cell of a 4 x 5 drawing grid: a square without text inside a sunken edge, with an outer
// bevel of one pixel. Its state is its look: a raised bevel on the button-highlight colour is
// blank, a lowered bevel on the default colour is marked. The toggle reads the bevel, the grid
// reading the colour. It takes no focus: the keyboard reaches it through its grid (GradeCelulas).
class CelulaGrade : public QWidget {
    Q_OBJECT

  public:
    enum class Bevel { Levantado, Rebaixado };

    explicit CelulaGrade(QWidget* pai);

    Bevel ObtemBevel() const { return BevelExterno; }
    QColor ObtemCor() const { return Cor; }
    // Sets the bevel and the colour together and repaints the cell.
    void DefineAspecto(Bevel bevel, const QColor& cor);
    // Whether the cell reads as marked: its colour is the default colour.
    bool Preenchida() const { return Cor == CorPadrao; }

    // Acts as a left click released inside the cell: Clicada, unless the cell is disabled.
    void Aciona();
    // The keyboard control of the grid the cell is cell `indice` of (0 to 19, row by row).
    void PoeNaGrade(GradeCelulas* grade, int indice);
    GradeCelulas* ObtemGrade() const { return Grade; }
    int ObtemIndice() const { return Indice; }

  signals:
    // A left click released inside the cell; a disabled cell gets none.
    void Clicada();

  protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

  private:
    Bevel BevelExterno = Bevel::Levantado;  // raised while blank
    QColor Cor;                             // the fill, which the grid reading compares
    bool Pressionada = false;               // a left press began inside the cell
    GradeCelulas* Grade = nullptr;          // its grid's keyboard control, once there is one
    int Indice = 0;                         // its place in that grid, row by row
};
