#pragma once

#include <QColor>
#include <QWidget>

// One cell of a 4 x 5 drawing grid: a square without text inside a sunken edge, with an outer
// bevel of one pixel. Its state is its look: a raised bevel on the button-highlight colour is
// blank, a lowered bevel on the default colour is marked. The toggle reads the bevel, the grid
// reading the colour.
class CelulaGrade : public QWidget {
    Q_OBJECT

  public:
    enum class Bevel { Levantado, Rebaixado };

    explicit CelulaGrade(QWidget* pai);

    Bevel ObtemBevel() const { return BevelExterno; }
    QColor ObtemCor() const { return Cor; }
    // Sets the bevel and the colour together and repaints the cell.
    void DefineAspecto(Bevel bevel, const QColor& cor);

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
};

// The colour of a blank cell: the system's button highlight, white.
inline const QColor CorRealceBotao{255, 255, 255};
// The colour of a marked cell: the platform's default colour, whose components are all zero.
inline const QColor CorPadrao{0, 0, 0};
