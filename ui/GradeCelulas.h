#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "tipos/TiposRede.h"

class CelulaGrade;

// The keyboard's way into one 4 x 5 grid of cells: one control over the grid that Tab reaches,
// with a cursor cell it outlines while it has the focus. The arrow keys move the cursor, Space
// acts on the cursor cell as a click does (its click handler runs, and only it). Mouse clicks pass
// through to the cells beneath, which keep their own events and look; the control is enabled
// while the grid's cells are. For screen readers it is a group of 20 check boxes, each cell named
// by its place and state ("linha 2, coluna 3, preenchida"), the focus on the cursor cell.
class GradeCelulas : public QWidget {
    Q_OBJECT

  public:
    // Over `celulas`, cell i in row i / 4 and column i % 4, all of them children of `pai`, named
    // `nome` for screen readers.
    GradeCelulas(const std::array<CelulaGrade*, NosEntrada>& celulas, const QString& nome,
                 QWidget* pai);

    // The cursor cell's index, 0 to 19.
    int ObtemCursor() const { return Cursor; }
    CelulaGrade* ObtemCelula(int indice) const { return Celulas[indice]; }
    // The cursor cell's place on this control, as its outline is drawn.
    QRect RetanguloDoCursor() const;

  protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    // Puts the cursor on cell `indice` and tells screen readers.
    void MoveCursor(int indice);

    std::array<CelulaGrade*, NosEntrada> Celulas;  // the grid's cells, owned by the window
    int Cursor = 0;                                // the cursor cell
};
